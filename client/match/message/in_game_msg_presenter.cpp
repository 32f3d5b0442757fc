/*
 * Passes what the rules post in the message model on to the views that show it. System texts, run
 * banners and floating texts arrive through watches set up in Init; dialogue lines arrive through
 * the model's onDialogAdd callback. Dialogue plays one line at a time: isDialogueShow marks a
 * running ShowDialogue, which works through the model's queue itself, so the callback starts a new
 * one only when none is running.
 */
#include "client/match/message/in_game_msg_presenter.h"

#include "client/board/lane/field_line_object_view.h"
#include "client/board/lane/field_line_ui_view.h"
#include "client/board/presenter/field_presenter.h"
#include "client/board/presenter/field_view.h"
#include "client/data/debugb.h"
#include "client/match/hud/match_view_links.h"
#include "client/match/message/in_game_dialogue_message_view.h"
#include "client/match/message/in_game_run_msg_view.h"
#include "client/match/message/in_game_system_msg_view.h"
#include "client/match/message/ingame_floating_msg_view.h"
#include "client/rules/board/battle_field_model.h"
#include "client/rules/skylatch_main.h"
#include "platform/rx/watch.h"

void InGameUIMsgView::Init(SkylatchMain* mainGame) {
  if (inGameSystemMsg) inGameSystemMsg->Init(mainGame);
  if (inGameRunMsg) inGameRunMsg->Init(mainGame);
  if (inGameDialougeMsg) inGameDialougeMsg->Init(mainGame);
  if (inGameFloatingText) inGameFloatingText->Init();
}

void InGameMsgPresenter::Start() {
  const engine::Vec2 size = Owner()->GetTransform().Size();
  rectSize = {size.x, size.y, 0};
  // A width of 0 is not passed on, so the floating text view keeps the screen width it has.
  if (MessageView && MessageView->inGameFloatingText && size.x > 0) MessageView->inGameFloatingText->screenWidth = size.x;
}

// The message views are set up before the watches, so the first text finds them ready. The watches
// hold the model by plain pointer, so the game must outlive this presenter.
void InGameMsgPresenter::Init(SkylatchMain* maingame, MatchViewLink* p_presenter) {
  m_MainGame = maingame;
  m_Manager = p_presenter;
  isDialogueShow = false;
  if (MessageView) MessageView->Init(maingame);
  if (!maingame) return;
  InGameMsgModel* model = &maingame->Message();
  rx::Watch(this, [model] { return model->InGameSystemMsg; }).Subscribe([this](const std::string& text) {
    if (MessageView && MessageView->inGameSystemMsg) MessageView->inGameSystemMsg->AddMsg(text);
  });
  rx::Watch(this, [model] { return model->InGameCriticalMsg; }).Subscribe([this](const std::string& text) {
    if (MessageView && MessageView->inGameSystemMsg) MessageView->inGameSystemMsg->AddCriticalMsg(text);
  });
  // Every run banner is a new post, even with the same texts.
  rx::Watch(this, [model] { return model->runMsgCount; }).Subscribe([this, model](const int&) {
    if (!model->InGameRunMsg.throwMsg.empty() || !model->InGameRunMsg.receiveMsg.empty()) ShowRunMsg(model->InGameRunMsg);
  });
  ObservableDialogue();
  rx::Watch(this, [model] { return model->InGameFloatingText; }).Subscribe([this](const std::string& text) {
    if (!text.empty()) ShowFloatingText(text);
  });
}

// Prefers the UI view linked from the lane object and falls back to the UI line of the same index.
// Any missing link gives null, which ShowRunMsg handles.
engine::GameObject* InGameMsgPresenter::RunMsgPlace() const {
  FieldPresenter* board = m_Manager ? m_Manager->BoardPresenter() : nullptr;
  FieldView* view = board ? board->GetFieldView() : nullptr;
  if (!view || !m_MainGame) return nullptr;
  FieldLineObjectView* line = view->Line(m_MainGame->BattleField().GetRunLineIndex());
  if (line && line->LineUIView) return line->LineUIView->Owner();
  FieldLineUIView* ui = view->UILine(m_MainGame->BattleField().GetRunLineIndex());
  return ui ? ui->Owner() : nullptr;
}

engine::GameObject* InGameMsgPresenter::DialoguePlace(const IngameDialogueData& line) const {
  FieldPresenter* board = m_Manager ? m_Manager->BoardPresenter() : nullptr;
  FieldView* view = board ? board->GetFieldView() : nullptr;
  if (!view || !m_MainGame) return nullptr;
  // A DemonCore line belongs to the lane of the Demon side's core, which need not be the lane of
  // the current run.
  const int lane = line.DialogueType == DialogueType::DemonCore ? m_MainGame->GetPlayerData(RacesType::Demon).coreGetLine
                                                               : m_MainGame->BattleField().GetRunLineIndex();
  FieldLineUIView* ui = view->UILine(lane);
  return ui ? ui->Owner() : nullptr;
}

void InGameMsgPresenter::ShowRunMsg(const RunMsgData& data) {
  if (!MessageView || !MessageView->inGameRunMsg) return;
  engine::GameObject* place = RunMsgPlace();
  // Without a board (a match still loading, a test) the banner shows over the view itself.
  MessageView->inGameRunMsg->ShowMsg(data, place ? place : MessageView->inGameRunMsg->Owner());
}

void InGameMsgPresenter::ShowFloatingText(const std::string& text) {
  if (text.empty() || !MessageView || !MessageView->inGameFloatingText) return;
  const engine::Vec2 touch = m_Manager ? m_Manager->LastTouchPos() : engine::Vec2{rectSize.x * 0.5f, rectSize.y * 0.5f};
  // Touches count from the screen's corner, the message from its centre: on a 1080 x 1920 view a
  // touch at (800, 960) becomes (260, 0). Without a match link the centre is used, which gives (0,
  // 0).
  MessageView->inGameFloatingText->ShowMsg(text, {touch.x - rectSize.x * 0.5f, touch.y - rectSize.y * 0.5f, 0});
  // Cleared once shown, so that the same text posted again is a change the watch can see.
  if (m_MainGame) m_MainGame->Message().ClearFloatingText();
}

// Needs m_MainGame, which Init has checked before the call. The callback stays in the model, so it
// holds this presenter weakly.
void InGameMsgPresenter::ObservableDialogue() {
  engine::Weak<InGameMsgPresenter> self(this);
  m_MainGame->Message().onDialogAdd = [self](const IngameDialogueData& line) {
    auto* p = self.Get();
    if (p && !p->isDialogueShow) p->ShowDialogue(line).Forget();
  };
}

// A line stays at the front of the queue while it shows and is removed afterwards. If B is added
// while A shows, A is removed, B is found at the front and plays next, and only then does the flag
// fall.
task::Task<> InGameMsgPresenter::ShowDialogue(IngameDialogueData dialogData) {
  engine::Weak<InGameMsgPresenter> self(this);
  isDialogueShow = true;
  SkylatchMain* main = m_MainGame;
  IngameDialogueData line = dialogData;
  while (true) {
    auto* p = self.Get();
    if (!p) co_return;
    InGameDialogueMessageView* view = p->MessageView ? p->MessageView->inGameDialougeMsg : nullptr;
    // A line that fails to show still leaves the queue, so the queue never stops for good.
    try {
      if (view) co_await view->ShowDialogue(line, p->DialoguePlace(line));
    } catch (const task::OperationCanceled&) {
      // If only the line's view was cancelled and this presenter still lives, the loop goes on and
      // drops the line from the queue.
      if (!self.Alive()) co_return;
    } catch (const std::exception& e) {
      Debugb::Warn(std::string("[message] a dialogue line failed: ") + e.what());
    }
    // The presenter may have gone during the wait, so it is looked up again before its members are
    // used.
    p = self.Get();
    if (!p || !main) co_return;
    auto& queue = main->Message().InGameDialogueMsg;
    if (!queue.empty()) queue.pop_front();
    if (queue.empty()) {
      // No wait lies between the empty test and this reset, so a line added later finds the flag
      // down and starts a new run.
      p->isDialogueShow = false;
      co_return;
    }
    line = queue.front();
  }
}

// Hides the line on screen but leaves the queue alone, so a waiting line still shows when its turn
// comes.
void InGameMsgPresenter::ForceHide() {
  if (MessageView && MessageView->inGameDialougeMsg) MessageView->inGameDialougeMsg->ForceFinish();
}
