/*
 * Builds the match HUD, wires it to the match model and turns input into model calls and relay
 * packets. LoadWidgets and Load create the prefabs and the hand; StartGame then hands those
 * objects to watches and reactions, so it has to come after them. From there, watched selections
 * flow to the match presenter, the hand and the castle pick, while run states arrive through
 * SetStateRun. Loads and callbacks hold weak references to the HUD, because the scene can go away
 * while they wait. The two ways out, ResultExit and LogOut, share the isTouch latch.
 */
#include "client/match/hud/in_game_ui_presenter.h"

#include <memory>

#include "client/board/hand/enterprise_hand_presenter.h"
#include "client/board/hand/hand_presenter.h"
#include "client/board/hand/runner_hand_presenter.h"
#include "client/board/lane/field_line_ui_view.h"
#include "client/board/presenter/board_glue.h"
#include "client/board/presenter/field_presenter.h"
#include "client/board/presenter/field_view.h"
#include "client/data/card_meta_data.h"
#include "client/data/debugb.h"
#include "client/data/meta_data_manager.h"
#include "client/data/str_meta.h"
#include "client/framework/assets/g_resource_manager.h"
#include "client/framework/const_ui.h"
#include "client/framework/data_facade.h"
#include "client/framework/facade_manager.h"
#include "client/framework/UI/message_manager.h"
#include "client/match/battle/creature_battle_view.h"
#include "client/match/flow/draw_game_presenter.h"
#include "client/match/flow/skylatch_presenter.h"
#include "client/match/hud/asset_bar_presenter.h"
#include "client/match/hud/castle_card_view.h"
#include "client/match/hud/core_notice_presenter.h"
#include "client/match/hud/ease_credit_component.h"
#include "client/match/hud/in_game_ui_top_view.h"
#include "client/match/hud/win_point_reactions.h"
#include "client/match/message/emoticon_hand_view.h"
#include "client/match/message/in_game_msg_presenter.h"
#include "client/match/message/ingame_result_view.h"
#include "client/net/relay/network_relay_manager.h"
#include "client/rules/board/battle_field_model.h"
#include "client/rules/board/runner_slot_model.h"
#include "client/rules/board/slot_data.h"
#include "client/rules/skylatch_main.h"
#include "platform/log/log.h"
#include "platform/engine/templates/resources.h"
#include "platform/rx/watch.h"

// Both are defined here, where WinPointReactions is a complete type, which destroying the object
// held by winPoints_ requires.
InGameUIPresenter::InGameUIPresenter() = default;
InGameUIPresenter::~InGameUIPresenter() = default;

// With no relay manager the answer is false, so the HUD then behaves as in a match between two
// players.
bool InGameUIPresenter::IsTrainingOrSolo() const {
  NetworkRelayManager* relay = NetworkRelayManager::Instance();
  return relay && (relay->IsTraining || relay->IsSolo);
}

namespace {
// The HUD's fixed texts, by path under the HUD object.
std::pair<const char*, std::string> FixedTexts(size_t i) {
  switch (i) {
    case 0: return {"HUD/CastleCardView/Cards/Title/TitleText", StrMeta::Get("CASTLE_PICK_TITLE")};
    case 1: return {"HUD/DrawGame/go_Window/RuleGroup/Title", StrMeta::Get("DRAW_GAME_TITLE")};
    case 2: return {"HUD/TopBar/MatchingMiniBar/Text", StrMeta::Get("MATCHING_MINI_BAR")};
    // The null path ends the loop in Awake, so the cases must be numbered without a gap: a text
    // placed after a missing number would not be reached.
    default: return {nullptr, {}};
  }
}
}  // namespace

void InGameUIPresenter::Awake() {
  for (size_t i = 0;; ++i) {
    auto [path, value] = FixedTexts(i);
    if (!path) break;
    if (engine::GameObject* o = Owner()->Find(path))
      if (auto* t = o->GetComponent<engine::ui::Text>()) t->SetText(value);
  }
}

task::Task<> InGameUIPresenter::LoadEmoticons(engine::GameObject* place) {
  engine::Weak<InGameUIPresenter> self(this);
  // The board view may name a place; otherwise the HUD's own, drawn over the hand.
  engine::GameObject* parent = place ? place : Owner()->Find(kEmoticonPlace);
  if (!parent) parent = Owner();
  // Held weakly because the object is passed on to a load that takes time.
  engine::Weak<engine::GameObject> parentRef(parent);
  // The local player's emoticon picker.
  EmoticonHandView* emoticons = co_await GResourceManager::LoadPrefab<EmoticonHandView>(kEmoticonKey, parentRef.Get());
  // The HUD is checked first: once it is destroyed, reading m_MainGame after the wait would touch
  // freed memory.
  if (!self.Alive() || !emoticons || !m_MainGame) co_return;
  co_await emoticons->Init(DataFacade::Account().character.spriteName, m_MainGame->GetHomeInfluence(),
                           [](const EmoticonPacket& packet) {
                             // The relay is looked up at the moment of sending, so the picker
                             // keeps no pointer to it.
                             if (NetworkRelayManager* relay = NetworkRelayManager::Instance()) relay->UseEmoticon(packet);
                           });
}

// Loads six prefabs one after another, then takes their components and initializes them. Awaiting
// each load before the next fixes the order under the parent, and with it the drawing order.
// Loading them in parallel would lose that.
task::Task<> InGameUIPresenter::LoadWidgets() {
  engine::Weak<InGameUIPresenter> self(this);
  engine::GameObject* parent = widgetParent.empty() ? Owner() : Owner()->Find(widgetParent);
  if (!parent) parent = Owner();
  engine::Weak<engine::GameObject> parentRef(parent);
  // In drawing order: the message layer, the flights, the notice, the dialog, then the result.
  auto load = [parentRef](const char* key) { return GResourceManager::LoadPrefab<engine::GameObject>(key, parentRef.Get()); };
  engine::GameObject* messages = co_await load(kMessagesKey);
  if (!self.Alive()) co_return;
  engine::GameObject* mana = co_await load(kEaseCreditKey);
  if (!self.Alive()) co_return;
  // The same prefab is loaded a second time so that credit flights and core flights each have
  // their own component and can run at once.
  engine::GameObject* core = co_await load(kEaseCreditKey);
  if (!self.Alive()) co_return;
  engine::GameObject* notice = co_await load(kCoreNoticeKey);
  if (!self.Alive()) co_return;
  engine::GameObject* battle = co_await load(kBattleKey);
  if (!self.Alive()) co_return;
  engine::GameObject* result = co_await load(kResultKey);
  if (!self.Alive()) co_return;
  // The members are set only after the last load, so a HUD that goes away halfway is not left with
  // part of its widgets. A prefab that failed to load leaves its member as it was.
  if (mana) EaseMana = mana->GetComponent<EaseCreditComponent>();
  if (core) EaseCore = core->GetComponent<EaseCreditComponent>();
  if (notice) CoreNotice = notice->GetComponent<CoreNoticePresenter>();
  if (battle) BattleView = battle->GetComponent<CreatureBattleView>();
  if (result) ResultView = result->GetComponent<IngameResultView>();
  if (BattleView) {
    Const::SafeActive(BattleView, true);
    BattleView->Init(m_MainGame);
  }
  // Both flights are awaited before the result, notice and message views are initialized, and each
  // wait can outlive the HUD, hence the check after it.
  if (EaseMana) co_await EaseMana->Init(9, 0.6f);
  if (!self.Alive()) co_return;
  if (EaseCore) co_await EaseCore->Init(9, 0.6f);
  if (!self.Alive()) co_return;
  if (ResultView) ResultView->Init(m_MainGame);
  if (CoreNotice) CoreNotice->Init(m_Presenter, m_MainGame);
  if (auto* msg = messages ? messages->GetComponent<InGameMsgPresenter>() : nullptr) msg->Init(m_MainGame, m_Presenter);
}

// Connects the buttons and then hides the debug ones. The handlers hold the HUD weakly, since a
// click may come from a button that outlives it.
void InGameUIPresenter::Start() {
  engine::Weak<InGameUIPresenter> self(this);
  auto quit = [self] {
    if (InGameUIPresenter* h = self.Get()) h->LogOut();
  };
  if (auto* b = LogoutButton.Get()) b->OnClick().Connect(quit);
  if (InGameUITopView* top = TopView.Get())
    if (auto* exit = top->MenuExit.Get())
      exit->OnClick().Connect([self] {
        // The top bar's exit asks before giving up, while the logout button calls LogOut directly.
        if (InGameUIPresenter* h = self.Get()) h->AskGiveUp();
      });
  if (auto* b = APButton.Get())
    b->OnClick().Connect([self] {
      InGameUIPresenter* h = self.Get();
      if (!h || !h->m_MainGame) return;
      h->m_MainGame->GetPlayerData(RacesType::Runner).AddOverAP(1);
      h->m_MainGame->GetPlayerData(RacesType::Demon).AddOverAP(1);
    });
  if (auto* b = ResultButton.Get())
    b->OnClick().Connect([self] {
      InGameUIPresenter* h = self.Get();
      if (!h || !h->m_MainGame) return;
      PlayRunPacket p;
      p.stateRun = StateRun::GameOver;
      // The packet names the local side in result: on the Runner's client it carries the Runner's
      // value.
      p.result = static_cast<int32_t>(h->m_MainGame->GetHomeInfluence());
      if (NetworkRelayManager* relay = NetworkRelayManager::Instance()) relay->PlayRun(std::move(p), nullptr);
    });
  // The debug controls stay hidden: the quit control a player sees is the top bar's exit.
  for (auto* b : {LogoutButton.Get(), APButton.Get(), CPButton.Get(), ResultButton.Get()})
    if (b) b->Owner()->SetActive(false);
  if (engine::GameObject* console = IngameDebugConsole.Get()) console->SetActive(false);
  if (auto* fps = FpsText.Get()) fps->Owner()->SetActive(false);
}

// Hands the model and the match presenter to the views that are part of the HUD itself. The
// widgets from LoadWidgets and the hand from Load read m_MainGame and m_Presenter when they are
// initialized, so this has to run before those two.
void InGameUIPresenter::Init(SkylatchMain* mainGame, SkylatchPresenter* manager) {
  isTouch = false;
  m_Presenter = manager;
  m_MainGame = mainGame;
  const RacesType home = mainGame ? mainGame->GetHomeInfluence() : RacesType::None;
  if (CastleCardView* castle = CastleView.Get()) {
    std::vector<std::string> names;
    if (FacadeManager::Meta && FacadeManager::Meta->Card) names = FacadeManager::Meta->Card->GetHandCardListClone();
    // Without card data the castle still gets six entries, one for each face-down card, with empty
    // names.
    if (names.empty()) names.assign(6, std::string());
    castle->Init(std::move(names), home == RacesType::Runner);
  }
  if (InGameUITopView* top = TopView.Get()) {
    NetworkRelayManager* relay = NetworkRelayManager::Instance();
    // Every match but the tutorial (which has its own exit) can be given up from the top bar,
    // a match against another player too: closing the game must not be the only way out.
    const bool hideExit = relay && relay->IsSolo;
    MatchingLink* overlay = FacadeManager::Matching.Get();
    // Set before Init, so the top bar already knows the winning score when it sets itself up.
    if (mainGame) top->maxWinPoint = static_cast<int>(mainGame->Charts().ConfigNumber("MAX_WIN_POINT"));
    top->Init(home, !hideExit, overlay && overlay->IsTryMatching);
  }
  if (DrawGamePresenter* draw = DrawGame.Get()) {
    draw->Init(mainGame);
    // Without a match presenter there is no one else to decide, so this client takes the
    // authority.
    draw->isAuthority = manager ? manager->IsAuthority() : true;
    engine::Weak<InGameUIPresenter> self(this);
    // A request from the mini-game goes through StartDrawGame, the same entry the clock uses at
    // time over. Its isStarted check keeps the second of the two from starting the game again.
    draw->startRequested = [self] {
      if (InGameUIPresenter* h = self.Get()) h->StartDrawGame();
    };
  }
}

// Loads the hand for one side and keeps it in hand_, which the castle pick and the credit flights
// use later. Returns null if the HUD went away, the prefab failed to load or it lacks the expected
// component; hand_ is then unchanged.
task::Task<HandPresenter*> InGameUIPresenter::Load(RacesType type) {
  engine::Weak<InGameUIPresenter> self(this);
  const bool demon = type == RacesType::Demon;
  const char* key = demon ? "InGame/EnterpriseHandView.prefab" : "InGame/RunnerHandView.prefab";
  engine::GameObject* parent = PlayerHandDeck.Get() ? PlayerHandDeck.Get() : Owner();
  engine::GameObject* o = co_await GResourceManager::LoadPrefab<engine::GameObject>(key, parent);
  if (!self.Alive() || !o) co_return nullptr;
  HandPresenter* hand = demon ? static_cast<HandPresenter*>(o->GetComponent<EnterpriseHandPresenter>())
                              : o->GetComponent<RunnerHandPresenter>();
  if (!hand) co_return nullptr;
  hand_ = hand;
  FieldPresenter* field = m_Presenter ? m_Presenter->Field() : nullptr;
  // The field's slot links are null when there is no presenter or no field.
  hand->Init(m_MainGame, field ? field->SlotLinks() : nullptr, this);
  co_return hand;
}

// Connects the parts for play. It copies widget pointers such as CoreNotice and EaseCore into the
// reactions, so widgets loaded after this call would not take part in them.
void InGameUIPresenter::StartGame(std::optional<int64_t> clockStart) {
  HandPresenter* hand = hand_.Get();
  SkylatchMain* main = m_MainGame;
  if (!main) return;
  if (CoreNotice) CoreNotice->Load();
  if (hand) hand->StartGame();
  engine::Weak<InGameUIPresenter> self(this);
  engine::Weak<HandPresenter> handRef(hand);
  if (hand)
    Keep(rx::Watch(this, [handRef] { return handRef ? handRef->SelectCardId.Value() : int64_t{-1}; })
             .Subscribe([self](const int64_t& id) {
               InGameUIPresenter* h = self.Get();
               if (h && h->m_Presenter) h->m_Presenter->SelectCard(id);
             }));
  if (CastleCardView* castle = CastleView.Get()) {
    const RacesType home = main->GetHomeInfluence();
    // The card art follows the Demon's theme on both clients: the Demon's client takes it from its
    // own account, the other client from its opponent's data.
    castle->LoadSprite(home == RacesType::Demon ? DataFacade::Account().character.thema
                                                : DataFacade::Matching().otherCharacter.thema);
    engine::Weak<CastleCardView> castleRef(castle);
    // A touched card changes SelectIndex, and this watch turns the change into the pick. The -1 of
    // a castle view that is gone is ignored by SelectAccessHand.
    Keep(rx::Watch(this, [castleRef] { return castleRef ? castleRef->SelectIndex.Value() : -1; })
             .Subscribe([self](const int32_t& index) {
               if (InGameUIPresenter* h = self.Get()) h->SelectAccessHand(index);
             }));
  }
  if (FieldPresenter* field = m_Presenter ? m_Presenter->Field() : nullptr) {
    engine::Weak<FieldPresenter> fieldRef(field);
    // Selection runs the other way here, from the field to the hand: the device chosen on the
    // board becomes the hand's SelectSlotId.
    Keep(rx::Watch(this, [fieldRef] { return fieldRef ? fieldRef->SelectDeviceInstantId.Value() : int64_t{-1}; })
             .Subscribe([handRef](const int64_t& id) {
               if (HandPresenter* h = handRef.Get()) h->SelectSlotId.SetValue(id);
             }));
  }
  winPoints_ = std::make_unique<WinPointReactions>();
  WinPointReactions::Links links;
  links.mainGame = main;
  links.match = m_Presenter;
  links.hud = this;
  links.coreNotice = CoreNotice;
  links.easeCore = EaseCore;
  winPoints_->Start(links, this);
  Keep(rx::Watch(this, [main] { return main->IsGameOver(); }).Subscribe([self](const bool& over) {
    if (InGameUIPresenter* h = self.Get()) h->OnGameOver(over);
  }));
  if (ResultView && ResultView->btnOK)
    ResultView->btnOK->OnClick().Connect([self] {
      if (InGameUIPresenter* h = self.Get()) h->ResultExit();
    });
  if (InGameUITopView* top = TopView.Get()) {
    const MatchingData& other = DataFacade::Matching();
    top->opponentSpriteName = other.otherCharacter.spriteName;
    top->SetCharacter(other.userNickname, other.otherCharacter.thema);
  }
  // The clock starts last, when the views it updates have been filled in.
  StartTimer(clockStart);
}

// Shows the result once, when the watched game-over value turns true. A solo match is left out,
// and a match that is still running returns early.
void InGameUIPresenter::OnGameOver(bool isGameOver) {
  NetworkRelayManager* relay = NetworkRelayManager::Instance();
  if (!isGameOver || !m_MainGame || (relay && relay->IsSolo) || resultShown) return;
  // The result shows once; its own flag says so, since the relay's solo flag would outlive
  // this match and change the next one.
  resultShown = true;
  if (relay) relay->CancelMatching();
  if (ResultView) {
    ResultView->homeName = relay ? relay->Identity().nickname : std::string();
    ResultView->awayName = DataFacade::Matching().userNickname;
    // Scores are passed as home and away, so each client sees itself first. The last argument is
    // true only for a match decided in normal play: a draw mini-game or a win by network makes it
    // false.
    ResultView
        ->ShowResult(m_MainGame->WinnerType(), m_MainGame->GetPlayerData(m_MainGame->GetHomeInfluence()),
                     m_MainGame->GetPlayerData(m_MainGame->GetAwayInfluence()), m_MainGame->rankingResultScore,
                     !m_MainGame->IsMinigame && !m_MainGame->IsNetworkWin)
        .Forget();
  }
  if (BattleView) BattleView->Close();
}

// Applies the HUD's part of a run-state change. Once the model is in GameOver the call does
// nothing, so a late state can neither open the castle pick nor apply a deferred overtime.
void InGameUIPresenter::SetStateRun(StateRun state) {
  if (!m_MainGame || m_MainGame->GetStateRun() == StateRun::GameOver) return;
  switch (state) {
    case StateRun::Ready:
    case StateRun::EventReady: CloseHandCardHelp(); break;
    case StateRun::AccessHand: ShowAccessHand(); break;
    case StateRun::NextMove:
    case StateRun::NextMoving:
    case StateRun::End:
      if (BattleView) BattleView->Close();
      break;
    default: break;
  }
  // An overtime that fell on a run's end is applied as soon as the run is over.
  if (overtimeDeferred_ && state != StateRun::End) {
    // Cleared before the call, because TimeLimit sets the flag again if the model still reads End.
    // Clearing it afterwards would lose the overtime.
    overtimeDeferred_ = false;
    TimeLimit();
  }
}

// Closes the dialog and cancels the subscriptions in dispose, among them the clock's interval from
// StartTimer. Clearing the list makes a second call find nothing left to cancel.
void InGameUIPresenter::EndGame() {
  if (BattleView) BattleView->Close();
  for (auto& d : dispose) d.Dispose();
  dispose.clear();
}

// This and AIDialog return the same view through two interfaces, or null when there is no battle
// view.
BattleDialogLink* InGameUIPresenter::BattleDialog() const { return BattleView; }
AIBattleDialog* InGameUIPresenter::AIDialog() const { return BattleView; }

void InGameUIPresenter::ShowAccessFirewallView(bool isShow, AccessCamLink* accessCam, ObjectCameraLink* objectCamera,
                                               engine::GameObject* backgroundCamera, std::function<void()> closeAction) {
  if (!m_MainGame || !BattleView) return;
  BattleFieldModel& field = m_MainGame->BattleField();
  const int index = field.GetAccessIndex();
  std::shared_ptr<CreatureSlotData> creature = field.GetAccessSlotData();
  // An access index of 1 or less opens no dialog, even if there is a creature; index 2 with a
  // creature does.
  if (index <= 1 || !creature) return;
  engine::Weak<InGameUIPresenter> self(this);
  BattleView->Show(isShow, accessCam, objectCamera, backgroundCamera, m_MainGame->GetStateRun(),
                   m_MainGame->GetHomeInfluence(), creature,
                   m_MainGame->RunnerSlot().GetDeviceSlotData(creature->Card.firewallType),
                   [self](bool run) {
                     if (InGameUIPresenter* h = self.Get()) h->OnAccessFirewallResult(run);
                   },
                   std::move(closeAction));
  if (m_MainGame->IsTutorial()) {
    // The guide gets the flag as it was before this call, so every showing after the first passes
    // true.
    BattleView->ShowGuide(onceGuide);
    onceGuide = true;
  }
}

// Carries out the choice made in the battle dialog. Giving up goes to GiveUpFirewall; a break
// announces the new state, pays the credits and then runs the break on the model. The dialog's
// battle data is read here, so the view must still hold the creature.
void InGameUIPresenter::OnAccessFirewallResult(bool run) {
  if (!m_MainGame || !BattleView) return;
  if (!run) {
    BattleView->ShowActionButton(false);
    GiveUpFirewall();
    return;
  }
  const BattleController& battle = BattleView->Battle();
  auto creature = battle.Creature();
  if (!creature) return;
  if (m_Presenter) m_Presenter->NetStateRun(StateRun::BreakReadyFirewall, nullptr);
  PlayerData& runner = m_MainGame->GetPlayerData(RacesType::Runner);
  const int total = battle.TotalCredit();
  runner.UseCredit(total);
  // The same total is also recorded as spent in this battle, apart from the payment itself.
  runner.SetBattleUseMana(total);
  m_MainGame->Runner().ActionFirewallBreak(*creature, battle.SelectedDeviceInstantId(), battle.SelectCrashSkills(), false);
  // The payment flight belongs to the Runner's own client. The action buttons are hidden when the
  // flight is done.
  if (m_MainGame->GetHomeInfluence() == RacesType::Runner && EaseMana) {
    CreatureBattleView* view = BattleView;
    EaseMana
        ->Play(view->TxT_RunnerMana ? view->TxT_RunnerMana->Owner() : nullptr,
               view->TotalCreditText ? view->TotalCreditText->Owner() : nullptr, total,
               [view] { view->ShowActionButton(false); })
        .Forget();
  }
}

// Ends the encounter without a break. It can be called without the dialog, so it hides the buttons
// itself and sends device -1 when there is no battle view.
void InGameUIPresenter::GiveUpFirewall() {
  if (!m_MainGame) return;
  if (BattleView) BattleView->ShowActionButton(false);
  std::shared_ptr<CreatureSlotData> creature = m_MainGame->BattleField().GetAccessSlotData();
  if (!creature) return;
  int64_t device = -1;
  if (BattleView) device = BattleView->Battle().SelectedDeviceInstantId();
  std::vector<int64_t> skills;
  // All of the creature's skills go along, where a break passes only the result of
  // SelectCrashSkills. A creature with skills 11 and 12 therefore sends both, and the final true
  // marks the call as giving up.
  for (int64_t id : creature->Card.skillIds) skills.push_back(id);
  m_MainGame->Runner().ActionFirewallBreak(*creature, device, skills, true);
}

void InGameUIPresenter::ShowHandCardHelp(const std::string& /*title*/, const std::string& /*desc*/,
                                         engine::GameObject* /*target*/) {}
void InGameUIPresenter::CloseHandCardHelp() {}

void InGameUIPresenter::GuideActionMana() {
  if (MatchGuideLink* guide = m_Presenter ? m_Presenter->MatchGuide() : nullptr) guide->ActionMana();
}

void InGameUIPresenter::PlayCreditFlight(engine::GameObject* from, int amount) {
  HandPresenter* hand = hand_.Get();
  // An amount of 0 or less starts no flight, which also keeps the number handed to Play from going
  // below 0.
  if (!EaseMana || !hand || amount <= 0) return;
  EaseMana->Play(from, CreditTargetOf(hand), amount - 1, nullptr).Forget();
}

// Finds where credits should land: the credit icon of the hand's asset bar, or the hand itself
// when the bar or its icon is missing.
engine::GameObject* InGameUIPresenter::CreditTargetOf(HandPresenter* hand) {
  if (!hand) return nullptr;
  if (auto* bar = hand->Owner()->GetComponentInChildren<AssetBarPresenter>(); bar && bar->FocusCredit) return bar->FocusCredit;
  return hand->Owner();
}

void InGameUIPresenter::SetHomeScore(int score) {
  if (InGameUITopView* top = TopView.Get()) top->SetHomeScore(score);
}

void InGameUIPresenter::SetAwayScore(int score) {
  if (InGameUITopView* top = TopView.Get()) top->SetAwayScore(score);
}

engine::GameObject* InGameUIPresenter::FocusScore() const {
  InGameUITopView* top = TopView.Get();
  return top ? top->FocusScore.Get() : nullptr;
}

// Leaves after the result. isTouch lets the first exit through and blocks the rest, including a
// LogOut, so the relay is told once and the scene change starts once.
void InGameUIPresenter::ResultExit() {
  if (isTouch) return;
  isTouch = true;
  if (m_MainGame) m_MainGame->Audio().PlaySfx("ingame_end");
  if (ResultView) ResultView->EndResult();
  if (NetworkRelayManager* relay = NetworkRelayManager::Instance()) relay->ResultExit();
  if (m_Presenter) m_Presenter->GotoSceneMain(false).Forget();
}

void InGameUIPresenter::AskGiveUp() {
  // One stray touch must not lose a match: the player confirms first, once at a time.
  if (isTouch || askingGiveUp_ || !m_MainGame || m_MainGame->Session().IsGameEnd()) return;
  askingGiveUp_ = true;
  engine::Weak<InGameUIPresenter> self(this);
  MessageManager::ShowMsg(
      StrMeta::Get("MSG_GIVE_UP_MATCH"), StrMeta::Get("CANCEL"), StrMeta::Get("GIVE_UP"),
      [self] {
        // Declining must clear the flag as well, or the exit button would not ask again for the
        // rest of the match.
        if (InGameUIPresenter* h = self.Get()) h->askingGiveUp_ = false;
      },
      [self] {
        InGameUIPresenter* h = self.Get();
        if (!h) return;
        h->askingGiveUp_ = false;
        // Decided while the question was open: the result leads out instead.
        if (h->m_MainGame && !h->m_MainGame->Session().IsGameEnd()) h->LogOut();
      });
}

// Gives up at once, without asking. The relay is told before the match is ended locally and the
// scene change starts. After this ResultExit does nothing, because both use isTouch.
void InGameUIPresenter::LogOut() {
  if (isTouch) return;
  isTouch = true;
  Debugb::Info("[match] gave up");
  if (m_MainGame) m_MainGame->Audio().PlaySfx("ingame_battle_giveup");
  if (NetworkRelayManager* relay = NetworkRelayManager::Instance()) relay->GameOut();
  if (m_Presenter) {
    m_Presenter->EndGame(true);
    m_Presenter->GotoSceneMain(false).Forget();
  }
}

// This and the next method pass mini-game messages on to the draw presenter; without one they are
// dropped.
void InGameUIPresenter::MiniGamePick(RacesType races, const std::string& path) {
  if (DrawGamePresenter* draw = DrawGame.Get()) draw->NetPickCard(races, path);
}

void InGameUIPresenter::MiniGameShowResult(const MiniGamePacket& result) {
  if (DrawGamePresenter* draw = DrawGame.Get()) draw->NetShowResult(result);
}

// Without a draw presenter no picture counts as offered.
bool InGameUIPresenter::IsOfferedMiniGamePicture(const std::string& picture) const {
  DrawGamePresenter* draw = DrawGame.Get();
  return draw && draw->IsOfferedPicture(picture);
}
