/*
 * Declares two components: one gathers pointers to the four message views, the other holds that
 * component in MessageView and offers the calls that show a run banner, a floating notice or a
 * dialogue. Each has its own Init that takes the match. Every pointer starts as null, so the views
 * must be assigned before anything can be shown.
 */
#pragma once
// Connects the match's message model to what is seen: the system and critical box, the run
// banner, the queue of character lines and the floating notice.
#include "client/data/dialogue_data.h"
#include "client/rules/in_game_msg_model.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/task/task.h"

// Forward declarations are enough while only pointers are held; a source file that calls into
// these types needs their headers.
class InGameDialogueMessageView;
class InGameRunMsgView;
class InGameSystemMsgView;
class IngameFloatingMsgView;
class MatchViewLink;
class SkylatchMain;

class InGameUIMsgView : public engine::Component {
 public:
  const char* TypeName() const override { return "InGameUIMsgView"; }
  InGameSystemMsgView* inGameSystemMsg = nullptr;
  InGameRunMsgView* inGameRunMsg = nullptr;
  InGameDialogueMessageView* inGameDialougeMsg = nullptr;
  IngameFloatingMsgView* inGameFloatingText = nullptr;

  void Init(SkylatchMain* mainGame);
};

class InGameMsgPresenter : public engine::Component {
 public:
  const char* TypeName() const override { return "InGameMsgPresenter"; }
  InGameUIMsgView* MessageView = nullptr;
  bool isDialogueShow = false;
  engine::Vec3 rectSize{};

  void Init(SkylatchMain* maingame, MatchViewLink* p_presenter);
  void ShowRunMsg(const RunMsgData& data);
  void ShowFloatingText(const std::string& text);
  // Taken by value, so a coroutine body keeps its own copy of the line across suspensions.
  task::Task<> ShowDialogue(IngameDialogueData dialogData);
  void ForceHide();

 protected:
  void Start() override;

 private:
  void ObservableDialogue();
  engine::GameObject* RunMsgPlace() const;
  engine::GameObject* DialoguePlace(const IngameDialogueData& line) const;

  SkylatchMain* m_MainGame = nullptr;
  MatchViewLink* m_Manager = nullptr;
};
