#include "client/match/flow/draw_game_presenter.h"

#include "client/data/const.h"
#include "client/framework/UI/effect_components.h"
#include "client/framework/facade_manager.h"
#include "client/match/flow/draw_game_view.h"
#include "client/net/backend/network_analytics.h"
#include "client/net/relay/network_relay_manager.h"
#include "client/rules/skylatch_main.h"
#include "platform/log/log.h"
#include "platform/rx/timers.h"

RacesType DrawGamePresenter::Local() const {
  return m_MainGame ? m_MainGame->Session().LocalRaces() : RacesType::None;
}

std::string DrawGamePresenter::SideName(RacesType side) const {
  if (!m_MainGame) return {};
  return m_MainGame->Charts().Text(side == RacesType::Demon ? "DEMON" : "RUNNER");
}

void DrawGamePresenter::Init(SkylatchMain* mainGame) {
  m_MainGame = mainGame;
  myChoiceCardIndex = -1;
  limitTime = mainGame ? mainGame->Charts().ConfigNumber("MINIGAME_TIMELIMIT") : 0;
  if (DrawGameView* view = View.Get()) view->Init(Local() == RacesType::Runner, limitTime);
}

bool DrawGamePresenter::IsOfferedPicture(const std::string& name) const {
  DrawGameView* view = View.Get();
  if (!view) return false;
  for (auto& c : view->DrawCards)
    if (DrawGameCardView* card = c.Get(); card && card->pickName == name) return true;
  return false;
}

void DrawGamePresenter::StartMiniGame() {
  if (isStarted || !m_MainGame) return;
  isStarted = true;
  m_MainGame->IsMinigame = true;
  if (NetworkAnalytics* analytics = FacadeManager::NetAnalytics.Get()) analytics->LogEvent("DrawGame");
  DrawGameView* view = View.Get();
  if (!view) return;
  // Each client shows the two cards in its own order: only picture names are compared.
  if (Const::RandomPick(0, static_cast<int>(view->DrawCards.size())) == 0 && view->DrawCards.size() >= 2) {
    DrawGameCardView* a = view->Card(0);
    DrawGameCardView* b = view->Card(1);
    if (a && b) {
      const engine::Vec3 pa = a->GetTransform().LocalPosition();
      a->GetTransform().SetLocalPosition(b->GetTransform().LocalPosition());
      b->GetTransform().SetLocalPosition(pa);
    }
  }
  view->StartMiniGame(limitTime).Forget();
  engine::Weak<DrawGamePresenter> self(this);
  if (CircleTimer* timer = view->Timer.Get())
    disposables.push_back(timer->IsDoneObserver().Subscribe([self](const bool& done) {
      if (DrawGamePresenter* p = self.Get()) p->TimeOver(done);
    }));
  for (size_t i = 0; i < view->DrawCards.size(); ++i)
    if (DrawGameCardView* card = view->Card(i))
      if (auto* touch = card->Touch.Get())
        // Picks after the time is over are refused by Pick itself.
        touch->OnClick().Connect([self, i] {
          if (DrawGamePresenter* p = self.Get()) p->Pick(static_cast<int>(i));
        });
}

void DrawGamePresenter::Pick(int index) {
  DrawGameView* view = View.Get();
  if (isTimeOver || !view || index < 0 || static_cast<size_t>(index) >= view->DrawCards.size()) return;
  for (size_t i = 0; i < view->DrawCards.size(); ++i)
    if (DrawGameCardView* card = view->Card(i)) card->ShowSelectMark(static_cast<int>(i) == index);
  myChoiceCardIndex = index;
}

void DrawGamePresenter::TimeOver(bool isOn) {
  if (!isOn || isTimeOver) return;
  isTimeOver = true;
  Dispose();
  DrawGameView* view = View.Get();
  const int count = view ? static_cast<int>(view->DrawCards.size()) : 0;
  if (count == 0) return;
  // The automatic pick is kept, so the reveal shows the card that was sent.
  if (myChoiceCardIndex < 0 || myChoiceCardIndex >= count) myChoiceCardIndex = Const::RandomPick(0, count);
  DrawGameCardView* card = view->Card(static_cast<size_t>(myChoiceCardIndex));
  myPickPath = card ? card->pickName : std::string();
  MiniGamePacket p;
  p.racesType = Local();
  p.path = myPickPath;
  p.result = 0;
  if (NetworkRelayManager* relay = NetworkRelayManager::Instance()) relay->PickMiniGameCard(std::move(p));
}

void DrawGamePresenter::NetPickCard(RacesType races, const std::string& pickPath) {
  if (races == Local()) {
    myEnd = true;
    if (!ResultCheck()) ForceResult();
    return;
  }
  if (isEnd) return;
  otherPickPath = pickPath;
  otherEnd = true;
  ResultCheck();
}

bool DrawGamePresenter::ResultCheck() {
  if (isEnd) return true;
  if (!myEnd || !otherEnd) return false;
  isEnd = true;
  winnerType = myPickPath == otherPickPath ? RacesType::Demon : RacesType::Runner;
  winner = SideName(winnerType);
  ShowResultAction();
  return true;
}

void DrawGamePresenter::ForceResult() {
  // Only the deciding client settles a missing pick; the other waits for its result call, so
  // the two can never both declare themselves the winner.
  if (!isAuthority) return;
  engine::Weak<DrawGamePresenter> self(this);
  rx::Timer(kForceResultSeconds, this).Subscribe([self](int64_t) {
    DrawGamePresenter* p = self.Get();
    if (!p || p->otherEnd || p->isEnd) return;
    p->isEnd = p->otherEnd = true;
    p->winnerType = p->Local();
    p->winner = p->SideName(p->winnerType);
    // The opponent's card as it must have been for this result.
    DrawGameView* view = p->View.Get();
    std::string other;
    if (view)
      for (auto& c : view->DrawCards)
        if (DrawGameCardView* card = c.Get(); card && card->pickName != p->myPickPath) other = card->pickName;
    p->otherPickPath = p->winnerType == RacesType::Demon ? p->myPickPath : other;
    p->ShowResultAction();
  });
}

void DrawGamePresenter::ShowResultAction() {
  MiniGamePacket p;
  p.racesType = Local();
  p.result = 1;
  if (NetworkRelayManager* relay = NetworkRelayManager::Instance()) relay->PickMiniGameCard(std::move(p));
}

void DrawGamePresenter::NetShowResult(RacesType sender) {
  if (isShowResult || !m_MainGame) return;
  if (!isEnd) {
    // The deciding client settled a pick that never reached it: it won.
    isEnd = true;
    winnerType = sender;
    winner = SideName(sender);
    if (otherPickPath.empty()) otherPickPath = myPickPath;
  }
  isShowResult = true;
  engine::Weak<DrawGamePresenter> self(this);
  [](engine::Weak<DrawGamePresenter> me) -> task::Task<> {
    DrawGamePresenter* p = me.Get();
    if (!p) co_return;
    if (DrawGameView* view = p->View.Get()) co_await view->ShowReady(p->myChoiceCardIndex, p->otherPickPath);
    p = me.Get();
    if (!p || !p->m_MainGame) co_return;
    p->m_MainGame->Message().AddSystemMsg(p->winner + " " + p->m_MainGame->Charts().Text("VICTORY") + "!");
    if (DrawGameView* view = p->View.Get()) view->End();
    p->m_MainGame->GameOver(p->winnerType);
  }(self).Forget();
}

void DrawGamePresenter::Dispose() {
  for (auto& d : disposables) d.Dispose();
  disposables.clear();
}
