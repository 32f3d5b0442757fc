#pragma once
// The texts the rules model wants shown during a match: system, critical and floating
// messages, run messages (one text for the side that caused an event, one for the other) and
// the queue of dialogue lines; plus the run messages that belong to run and avatar states.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "client/data/dialogue_data.h"
#include "client/data/enums.h"
#include "client/rules/model_timers.h"

class SkylatchMain;
class CreatureSlotData;

struct RunMsgData {
  RunMsgData() = default;
  RunMsgData(std::string t, std::string r, RacesType races)
      : throwMsg(std::move(t)), receiveMsg(std::move(r)), throwRaces(races) {}
  std::string throwMsg;
  std::string receiveMsg;
  RacesType throwRaces = RacesType::None;
};

class InGameMsgModel {
 public:
  void Init(SkylatchMain* mainGame);
  void AddSystemMsg(std::string str) { SetChannel(InGameSystemMsg, std::move(str), onSystemMsg); }
  void AddCriticalMsg(std::string str) { SetChannel(InGameCriticalMsg, std::move(str), onCriticalMsg); }
  void ShowFloatingText(std::string msg) { SetChannel(InGameFloatingText, std::move(msg), onFloatingText); }
  void ClearFloatingText() { InGameFloatingText.clear(); }
  void ShowRunMsg(std::string throwMsg, std::string receiveMsg, RacesType throwRacesType);
  void AddDialogue(DialogueType dialogType, int64_t characterID);
  // Runs the action after `timer` seconds of game time, unless the model stops first.
  void TimerDialogueStart(double timer, std::function<void()> action);
  void Stop() { timers_.CancelAll(); }

  std::string InGameSystemMsg;
  std::string InGameCriticalMsg;
  std::string InGameFloatingText;
  RunMsgData InGameRunMsg;
  int runMsgCount = 0;  // every run message is passed on, even a repeat
  std::deque<IngameDialogueData> InGameDialogueMsg;

  // Channels (the message presenter and the HUD show them). A text equal to the current one
  // is not passed on again.
  std::function<void(const std::string&)> onSystemMsg, onCriticalMsg, onFloatingText;
  std::function<void(const RunMsgData&)> onRunMsg;
  std::function<void(const IngameDialogueData&)> onDialogAdd;

 private:
  static void SetChannel(std::string& channel, std::string text, const std::function<void(const std::string&)>& out);
  void OnStateRun(StateRun state);
  void OnFailFirewallMessage(const std::shared_ptr<CreatureSlotData>& creature);

  SkylatchMain* m_MainGame = nullptr;
  ModelTimers timers_;
};
