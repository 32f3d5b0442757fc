#pragma once
// A test-only driver for whole-program runs (`--input-script FILE`): it plays a player's
// touches through the engine's pointer dispatch, so a scripted run takes the same road as a
// person with the mouse. One command a line, each waiting until it can run:
//   tap NAME         press and release at the centre of the active object NAME
//   type TEXT        commit TEXT into the focused input field
//   wait NAME        until an active object NAME exists
//   scene NAME       until the scene NAME is active; prints "[script] scene NAME"
//   sleep SECONDS    let SECONDS of game time pass (frames at 60 a second)
//   quit             quit the program (exit code 0)
// '#' starts a comment. A step that cannot run within `stepTimeoutSeconds` of real time quits
// with exit code 3.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class InputScript {
 public:
  struct Step {
    std::string verb, argument;
  };
  // False (with a message) when the file cannot be read or holds an unknown command.
  bool Load(const std::filesystem::path& file, std::string* error);
  // Runs the steps once per frame from the engine's scheduler; `quit(code)` ends the program.
  void Start(std::function<void(int)> quit, double stepTimeoutSeconds = 60);

 private:
  bool RunStep(const Step& step);
  std::vector<Step> steps_;
  size_t next_ = 0;
  double stepStarted_ = -1;
  int sleepFrames_ = -1;
};
