#include "client/match/flow/draw_game_presenter.h"

#include "client/data/const.h"
#include "client/data/debugb.h"
#include "client/framework/UI/effect_components.h"
#include "client/framework/facade_manager.h"
#include "client/match/flow/draw_game_view.h"
#include "client/net/backend/network_analytics.h"
#include "client/net/relay/network_relay_manager.h"
#include "client/rules/skylatch_main.h"
#include "platform/rx/timers.h"

namespace {
bool IsSide(RacesType r) { return r == RacesType::Runner || r == RacesType::Demon; }
const char* Name(RacesType r) { return r == RacesType::Runner ? "Runner" : r == RacesType::Demon ? "Demon" : "None"; }
// One line per step, so a whole-program run shows who settled the mini-game and how.
void Note(const std::string& what) { Debugb::Info("[match] mini-game: " + what); }
}  // namespace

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

void DrawGamePresenter::Send(MiniGamePacket packet) {
  packet.racesType = Local();
  if (sendPacket) {
    sendPacket(packet);
    return;
  }
  if (NetworkRelayManager* relay = NetworkRelayManager::Instance()) relay->PickMiniGameCard(std::move(packet));
}

void DrawGamePresenter::StartMiniGame() {
  if (isStarted || !m_MainGame) return;
  // A match already decided another way (points, a lost opponent) has nothing left to draw for.
  if (m_MainGame->IsDecided()) return;
  isStarted = true;
  m_MainGame->IsMinigame = true;
  if (NetworkAnalytics* analytics = FacadeManager::NetAnalytics.Get()) analytics->LogEvent("DrawGame");
  if (pendingResult_) {
    // The decider is ahead: its result is shown at once, with no countdown and no pick of ours.
    pendingResult_ = false;
    isTimeOver = true;
    if (DrawGameView* view = View.Get()) view->ShowNow();
    ShowResult();
    return;
  }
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
  // Decided already (the decider's result, or the match's own end): no pick is left to send.
  if (m_MainGame && m_MainGame->IsDecided()) {
    CloseDecidedElsewhere();
    return;
  }
  if (isEnd) return;
  DrawGameView* view = View.Get();
  const int count = view ? static_cast<int>(view->DrawCards.size()) : 0;
  if (count == 0) return;
  // The automatic pick is kept, so the reveal shows the card that was sent.
  if (myChoiceCardIndex < 0 || myChoiceCardIndex >= count) myChoiceCardIndex = Const::RandomPick(0, count);
  DrawGameCardView* card = view->Card(static_cast<size_t>(myChoiceCardIndex));
  myPickPath = card ? card->pickName : std::string();
  Note("pick sent");
  MiniGamePacket p;
  p.path = myPickPath;
  p.result = 0;
  Send(std::move(p));
}

void DrawGamePresenter::NetPickCard(RacesType races, const std::string& pickPath) {
  if (races == Local()) {
    myEnd = true;
    // Only the decider settles, at once or when the opponent's pick does not come in time.
    if (isAuthority && !ResultCheck()) ForceResult();
    return;
  }
  // One pick per player: a second one cannot change a pick already kept.
  if (isEnd || otherEnd) return;
  Note("the opponent's pick is in");
  otherPickPath = pickPath;
  otherEnd = true;
  ResultCheck();
}

bool DrawGamePresenter::ResultCheck() {
  if (isEnd) return true;
  // The client that does not decide never settles by itself, even with both picks in hand: the
  // decider may already have settled without its pick.
  if (!isAuthority || !myEnd || !otherEnd) return false;
  Decide(myPickPath == otherPickPath ? RacesType::Demon : RacesType::Runner);
  return true;
}

void DrawGamePresenter::ForceResult() {
  if (!isAuthority) return;
  engine::Weak<DrawGamePresenter> self(this);
  rx::Timer(kForceResultSeconds, this).Subscribe([self](int64_t) {
    DrawGamePresenter* p = self.Get();
    if (!p || p->otherEnd || p->isEnd) return;
    p->otherEnd = true;
    // The opponent's card as it must have been for this result.
    DrawGameView* view = p->View.Get();
    std::string other;
    if (view)
      for (auto& c : view->DrawCards)
        if (DrawGameCardView* card = c.Get(); card && card->pickName != p->myPickPath) other = card->pickName;
    p->otherPickPath = p->Local() == RacesType::Demon ? p->myPickPath : other;
    Note("the opponent's pick did not come in time");
    p->Decide(p->Local());
  });
}

void DrawGamePresenter::Decide(RacesType side) {
  if (isEnd || !m_MainGame) return;
  isEnd = true;
  if (m_MainGame->IsDecided()) {
    CloseDecidedElsewhere();
    return;
  }
  winnerType = side;
  winner = SideName(side);
  Note(std::string("decided: ") + Name(side) + " wins");
  // From the decision on the match has its winner: a game over by points or by a lost opponent
  // coming during the reveal must not replace it on one client and not on the other.
  m_MainGame->Session().SetGameEnd();
  ShowResultAction();
}

void DrawGamePresenter::ShowResultAction() {
  MiniGamePacket p;
  p.result = 1;
  p.winner = winnerType;
  // The decider's own pick, for the other client's reveal.
  p.path = myPickPath;
  Send(std::move(p));
}

void DrawGamePresenter::NetShowResult(const MiniGamePacket& result) {
  if (isShowResult || pendingResult_ || !m_MainGame) return;
  const bool own = result.racesType == Local();
  if (own != isAuthority) {
    Debugb::Warn("[match] mini-game result from the client that does not decide: dropped");
    return;
  }
  if (!IsSide(result.winner)) {
    Debugb::Warn("[match] mini-game result without a winner: dropped");
    return;
  }
  // Decided another way first (points, a lost opponent): that end stands.
  if (m_MainGame->IsDecided()) {
    CloseDecidedElsewhere();
    return;
  }
  if (!own) {
    Note(std::string("the decider's result: ") + Name(result.winner) + " wins");
    isEnd = true;
    winnerType = result.winner;
    winner = SideName(winnerType);
    if (result.path && !result.path->empty()) otherPickPath = *result.path;
    m_MainGame->Session().SetGameEnd();
  }
  if (!isStarted) {
    // Kept, and shown as soon as the mini-game starts here: now, since the decider is past it.
    pendingResult_ = true;
    if (startRequested) startRequested();
    else StartMiniGame();
    return;
  }
  ShowResult();
}

void DrawGamePresenter::ShowResult() {
  isShowResult = true;
  // A countdown still running here sends no pick after the result.
  isTimeOver = true;
  Dispose();
  engine::Weak<DrawGamePresenter> self(this);
  [](engine::Weak<DrawGamePresenter> me) -> task::Task<> {
    DrawGamePresenter* p = me.Get();
    if (!p) co_return;
    if (DrawGameView* view = p->View.Get()) co_await view->ShowReady(p->myChoiceCardIndex, p->otherPickPath);
    p = me.Get();
    if (!p || !p->m_MainGame) co_return;
    if (!p->m_MainGame->IsDecided())
      p->m_MainGame->Message().AddSystemMsg(p->winner + " " + p->m_MainGame->Charts().Text("VICTORY") + "!");
    if (DrawGameView* view = p->View.Get()) view->End();
    p->m_MainGame->GameOver(p->winnerType);
  }(self).Forget();
}

void DrawGamePresenter::CloseDecidedElsewhere() {
  isEnd = isTimeOver = true;
  Dispose();
  if (DrawGameView* view = View.Get()) view->End();
}

void DrawGamePresenter::Dispose() {
  for (auto& d : disposables) d.Dispose();
  disposables.clear();
}
