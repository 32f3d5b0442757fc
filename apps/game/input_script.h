#pragma once
// A test-only driver for whole-program runs (`--input-script FILE`): it plays a player's
// touches through the engine's pointer dispatch, so a scripted run takes the same road as a
// person with the mouse. One command a line, each waiting until it can run:
//   tap NAME         press and release at the centre of the object NAME a finger could touch:
//                    the first, in scene order, that is active, on the screen, not faded out
//                    and not covered where the finger lands; a NAME with '/' names the
//                    object's parents too ("UILine2/TouchServer"); a NAME in double quotes
//                    is the object showing those words ("Heartcore", a card found by its
//                    name wherever the hand put it), a touch on a label landing on what it
//                    is written on
//   tapuntil NAME DONE [SECONDS]
//                    tap NAME as above once a second of real time, whenever it can be
//                    touched, until an active object DONE exists ("raise until the complete
//                    button shows"); a tap refused by the game (no SP yet, a locked lane) is
//                    tried again; a DONE of "!NAME" waits until no active NAME is left
//                    ("complete until the complete button is gone"). SECONDS (up to 3600) in
//                    place of the step limit
//   type TEXT        commit TEXT into the focused input field
//   wait NAME [SECONDS]
//                    until an active object NAME exists; SECONDS (up to 3600) of real time
//                    in place of the step limit, for an outcome that takes long to come
//                    (a whole match against the computer)
//   scene NAME       until the scene NAME is active; prints "[script] scene NAME"
//   sleep SECONDS    let SECONDS (0 to 3600) of game time pass (frames at 60 a second)
//   drag X1 Y1 X2 Y2 SECONDS
//                    press at (X1, Y1), move in a straight line to (X2, Y2) over SECONDS of
//                    game time, one move a frame, and release there; points are on the
//                    1080 x 1920 reference screen, x from the left and y from the top, as
//                    read off a screenshot. A drag that does not move is a tap at (X1, Y1)
//   press X Y        press at (X, Y) (reference screen, y from the top) and keep holding, so
//                    that a long press shows what it shows while the next steps run
//   release          lift the held press where it went down (nothing held: nothing happens)
//   shot FILE        save the frame drawn last as a PNG (with --screenshot or a window)
//   textures FILE    write every texture alive with the pixels it holds and the size it is
//                    drawn at (platform/engine/render/texture_report.h)
//   text NAME[/CHILD...]
//                    print the text the active object shows (NAME, or the path below it):
//                    "[script] text NAME: TEXT"; for a slider, its value out of its maximum
//                    ("[script] text NAME: 36/100")
//   quit             quit the program (exit code 0)
// A NAME of tap, tapuntil and wait may be quoted so (in tapuntil without spaces). '#' starts a
// comment. A step that cannot run within `stepTimeoutSeconds` of real time quits
// with exit code 3.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class InputScript {
 public:
  struct Step {
    std::string verb, argument;
    double limitSeconds = -1;  // a wait's own limit; -1: the script's step limit
    std::string until;         // tapuntil: the object whose coming ends the taps
  };
  // False (with a message) when the file cannot be read or holds an unknown command.
  bool Load(const std::filesystem::path& file, std::string* error);
  // Runs the steps once per frame from the engine's scheduler; `quit(code)` ends the program.
  // `shot(file)` saves the last frame (false when it cannot; the script then quits with 3).
  void Start(std::function<void(int)> quit, std::function<bool(const std::string&)> shot = {},
             double stepTimeoutSeconds = 60);

  // A drag's numbers; false when the argument is not four coordinates on the reference screen
  // and a duration of 0 to 60 seconds.
  struct Drag {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0, seconds = 0;
  };
  static bool ParseDrag(const std::string& argument, Drag& out);
  // A sleep's seconds; false unless the argument is one number from 0 to 3600.
  static bool ParseSleep(const std::string& argument, double& seconds);
  // A press's point; false when the argument is not a point on the reference screen.
  static bool ParsePoint(const std::string& argument, float& x, float& y);
  // False for a NAME with a lone or an empty pair of double quotes.
  static bool NameQuotes(const std::string& name);
  // A tapuntil's words: the name to tap, the name that ends it and an optional limit (above 0,
  // up to 3600 seconds; -1 when absent); false for fewer or more words or a bad limit.
  static bool ParseTapUntil(const std::string& argument, std::string& name, std::string& until, double& limit);

 private:
  bool RunStep(const Step& step);
  bool RunDrag(const Step& step);
  std::vector<Step> steps_;
  size_t next_ = 0;
  double stepStarted_ = -1;
  int sleepFrames_ = -1;
  double lastTap_ = -1;  // real time of a tapuntil's last tap; -1 before its first
  int dragFrame_ = -1;  // frames of the running drag so far; -1 while none is pressed
  bool held_ = false;   // a press step's finger is down at heldAt_ (engine units, y up)
  float heldX_ = 0, heldY_ = 0;
  std::function<bool(const std::string&)> shot_;
  std::function<void(int)> quit_;
};
