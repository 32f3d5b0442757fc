// The match presenter's set-up, loading and start.
#include "client/match/flow/skylatch_presenter.h"

#include "client/board/hand/enterprise_hand_presenter.h"
#include "client/board/hand/hand_presenter.h"
#include "client/board/presenter/enterprise_field_presenter.h"
#include "client/board/presenter/field_view.h"
#include "client/board/presenter/runner_field_presenter.h"
#include "client/data/card_meta_data.h"
#include "client/data/character_meta_data.h"
#include "client/data/debugb.h"
#include "client/data/meta_data_manager.h"
#include "client/framework/assets/g_resource_manager.h"
#include "client/framework/assets/object_pool.h"
#include "client/framework/data_facade.h"
#include "client/framework/facade_manager.h"
#include "client/framework/ingame_loading.h"
#include "client/framework/sound_manager.h"
#include "client/match/battle/access_cam_view.h"
#include "client/match/battle/avatar_view_model.h"
#include "client/match/hud/asset_bar_presenter.h"
#include "client/match/flow/account_match_records.h"
#include "client/match/flow/action_use_card_presenter.h"
#include "client/match/flow/match_bindings.h"
#include "client/match/flow/match_state_digest.h"
#include "client/match/flow/match_tables.h"
#include "client/match/flow/presenter_receiver_views.h"
#include "client/match/hud/in_game_ui_presenter.h"
#include "client/match/message/in_game_msg_presenter.h"
#include "client/net/backend/network_be_manager.h"
#include "client/net/relay/match_link.h"
#include "client/net/relay/network_relay_manager.h"
#include "client/net/relay/relay_match_sends.h"
#include "client/rules/board/battle_field_model.h"
#include "client/rules/const_match.h"
#include "client/rules/match_receivers.h"
#include "client/rules/skylatch_main.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input/pointer_input.h"
#include "platform/engine/ui/canvas.h"
#include "platform/rx/watch.h"
#include "platform/task/waits.h"

namespace {
void SetLoading(InGameLoading step) { InGameLoadingState::SetLoadingState(step); }
}  // namespace

SkylatchPresenter::SkylatchPresenter() = default;
// Defined here, where the types behind the owning pointers are complete, as their destruction
// requires.
SkylatchPresenter::~SkylatchPresenter() = default;

NetworkRelayManager* SkylatchPresenter::Relay() const { return NetworkRelayManager::Instance(); }

// The relay's side wins over the account's; the account's character only answers when there is no
// relay.
RacesType SkylatchPresenter::LocalRaces() const {
  NetworkRelayManager* relay = Relay();
  return relay ? relay->LocalRaces() : DataFacade::Account().character.races;
}

// Without a relay the match counts as neither training nor solo.
bool SkylatchPresenter::IsTraining() const {
  NetworkRelayManager* relay = Relay();
  return relay && relay->IsTraining;
}

bool SkylatchPresenter::IsSolo() const {
  NetworkRelayManager* relay = Relay();
  return relay && relay->IsSolo;
}

// False until Init has made the bindings, so an early caller is never taken for the authority.
bool SkylatchPresenter::IsAuthority() const { return bindings_ && MatchReceivers::IsAuthority(*bindings_); }

HudLink* SkylatchPresenter::Hud() { return ingameUI_.Get(); }

void SkylatchPresenter::Awake() {
  SetLoading(InGameLoading::Awake);
  // Presses made before the match are counted as seen, so Update does not take one of them for a
  // touch in this match.
  seenPresses_ = engine::input::PointerInput::Get().PressCount();
  engine::GameObject* bgm = Owner()->Find("BgmAudio");
  if (!bgm) bgm = engine::GameObject::Create("BgmAudio", Owner());
  BgmAudio = bgm->GetComponent<engine::audio::AudioSource>();
  if (!BgmAudio) BgmAudio = bgm->AddComponent<engine::audio::AudioSource>();
  // Found before Init runs, because Init hands the rules model to the HUD.
  ingameUI_ = Owner()->GetComponent<InGameUIPresenter>();
  Init();
}

void SkylatchPresenter::Start() { NetStart(); }

// Builds the match from the inside out: bindings to relay and account, then the rules model on
// their environment, then the receivers on the model and the views. The HUD and the guide come
// after that because both are given the finished model. When the environment lacks a part it stops
// before the model is made, and mainGame stays null, which WatchMatch, NetStart and GameLoadAsync
// test for.
void SkylatchPresenter::Init() {
  SetLoading(InGameLoading::InitStart);
  NetworkRelayManager* relay = Relay();
  // A new match is undecided, whatever the last one left behind.
  if (relay) relay->IsGameEnd = false;
  const MetaDataManager* meta = FacadeManager::Meta;
  // Either part may stay null here: the relay sends need a relay manager, the account records need
  // the metadata. The environment's Missing() check below decides whether the match can go on.
  std::unique_ptr<MatchRelay> sends;
  if (relay) sends = std::make_unique<RelayMatchSends>(*relay);
  std::unique_ptr<MatchAccount> account;
  if (meta)
    account = std::make_unique<AccountMatchRecords>(DataFacade::Account(), *meta, FacadeManager::NetBE.Get(),
                                                    [] { return DataFacade::Matching().otherLevel; });
  bindings_ = std::make_unique<MatchBindings>(std::move(sends), std::move(account));
  const MatchEnv env = bindings_->Env();
  if (!env.Missing().empty()) {
    // Without the managers there is no match to play: back to the lobby with the error word.
    Debugb::Error("[match] cannot start a match without " + env.Missing());
    return;
  }
  mainGame = std::make_unique<SkylatchMain>(env);
  mainGame->Init();
  receiverViews_ = std::make_unique<PresenterReceiverViews>(*this);
  receivers_ = std::make_unique<MatchReceivers>(*mainGame, *receiverViews_);
  if (InGameUIPresenter* hud = ingameUI_.Get()) hud->Init(mainGame.get(), this);
  // The guide option is read once here, so changing it during a match does not alter what was
  // passed to the guide.
  if (MatchGuidance::attach) guidance_ = MatchGuidance::attach(*this, *mainGame, DataFacade::Account().IsGuide.Value());
  WatchMatch();
}

// Turns changes in the rules model into presenter calls. The callbacks hold the presenter weakly
// but the model as a plain pointer, so the model must not be replaced or freed while the
// subscriptions in watches_ are running.
void SkylatchPresenter::WatchMatch() {
  SkylatchMain* main = mainGame.get();
  if (!main) return;
  engine::Weak<SkylatchPresenter> self(this);
  watches_.push_back(rx::Watch(this, [main] { return main->IsGameOver(); }).Subscribe([self, main](const bool& over) {
    if (over) {
      // One line a whole-program run can read the outcome from.
      const auto name = [](RacesType r) { return r == RacesType::Runner ? "Runner" : r == RacesType::Demon ? "Demon" : "None"; };
      Debugb::Info(std::string("[match] game over: winner ") + name(main->WinnerType()) + ", points Runner " +
                 std::to_string(main->GetPlayerData(RacesType::Runner).winPoint) + " Demon " +
                 std::to_string(main->GetPlayerData(RacesType::Demon).winPoint) + ", rank score " +
                 std::to_string(main->GetMyGetRankScore()));
    }
    if (SkylatchPresenter* p = self.Get()) p->EndGame(over);
  }));
  // Taken from the model before its watch is set up, so the presenter has a previous state to
  // compare with when the first change arrives.
  prevStateRun = main->GetStateRun();
  watches_.push_back(rx::Watch(this, [main] { return main->GetStateRun(); }).Subscribe([self](const StateRun& s) {
    if (SkylatchPresenter* p = self.Get()) p->SetStateRun(s);
  }));
}

// Builds the table of handlers for the calls that come over the relay, then announces this client.
// Each handler that needs the presenter looks it up through a weak reference and does nothing once
// it is gone, because the link may still deliver a call late.
void SkylatchPresenter::NetStart() {
  NetworkRelayManager* relay = Relay();
  if (!relay || !mainGame) return;
  MatchLink::Handlers h;
  engine::Weak<SkylatchPresenter> self(this);
  // Wraps a member function taking one packet into a handler with the weak lookup built in.
  // Handlers whose arguments or conditions differ, such as startInGame or netVictory, are written
  // out by hand.
  auto on = [self](auto fn) {
    return [self, fn](const auto& packet) {
      if (SkylatchPresenter* p = self.Get()) (p->*fn)(packet);
    };
  };
  h.initInGame = on(&SkylatchPresenter::OnInitInGame);
  h.startInGame = [self](int64_t startTick) {
    if (SkylatchPresenter* p = self.Get()) p->StartGame(startTick);
  };
  h.useCard = on(&SkylatchPresenter::OnUseCard);
  h.useSlot = on(&SkylatchPresenter::OnUseSlot);
  h.useSkill = on(&SkylatchPresenter::OnUseSkill);
  h.endSkill = [self](const EndSkillPacket&) {
    if (SkylatchPresenter* p = self.Get()) p->OnEndSkill();
  };
  h.emoticon = on(&SkylatchPresenter::OnEmoticon);
  h.miniGame = on(&SkylatchPresenter::OnMiniGame);
  h.playRun = on(&SkylatchPresenter::PlayRunRelay);
  h.removeRunnerSlot = on(&SkylatchPresenter::OnRemoveRunnerSlot);
  h.reverseSpawn = on(&SkylatchPresenter::OnReverseSpawn);
  h.passCreature = on(&SkylatchPresenter::OnPassCreature);
  h.battlePass = on(&SkylatchPresenter::OnBattlePass);
  h.ping = on(&SkylatchPresenter::OnPing);
  h.closeInGame = [self] {
    if (SkylatchPresenter* p = self.Get()) p->CloseInGame();
  };
  h.netVictory = [self](RacesType winner) {
    SkylatchPresenter* p = self.Get();
    if (!p) return;
    // The link decides the winner: only a win of this side is a network victory here.
    if (winner == p->LocalRaces()) p->NetVictoryInGame();
  };
  h.errorExit = [self](const std::string& message) {
    if (SkylatchPresenter* p = self.Get()) p->ErrorExit(message);
  };
  // The two lookups answer null when the metadata or its table is not there; they do not depend on
  // the presenter.
  h.findCard = [](int64_t id) -> const CardData* {
    return FacadeManager::Meta && FacadeManager::Meta->Card ? FacadeManager::Meta->Card->Get(id) : nullptr;
  };
  h.findCharacter = [](int64_t id) -> const CharacterData* {
    return FacadeManager::Meta && FacadeManager::Meta->Character ? FacadeManager::Meta->Character->GetCharacter(id)
                                                                  : nullptr;
  };
  // With the HUD gone no picture counts as offered, so the answer is false.
  h.isOfferedPicture = [self](const std::string& picture) {
    SkylatchPresenter* p = self.Get();
    InGameUIPresenter* hud = p ? p->IngameUI() : nullptr;
    return hud && hud->IsOfferedMiniGamePicture(picture);
  };
  // The flag is read only while the handlers are built: a test has to set it before the presenter
  // starts, and setting it later adds no logging.
  if (MatchStateDigest::logAfterPackets)
    h.applied = [self](const std::string& callName) {
      SkylatchPresenter* p = self.Get();
      if (!p || !p->mainGame) return;
      Debugb::Info("[digest] " + callName + " " + MatchStateDigest::Hex(MatchStateDigest::Of(*p->mainGame)));
    };
  // The link must stand before InitIngame is called, so that calls which follow the announcement
  // find their handlers.
  link_ = std::make_unique<MatchLink>(*relay, std::move(h));
  relay->InitIngame(relayView);
}

void SkylatchPresenter::OnInitInGame(const InitInGamePacket& p) {
  // The announcement may arrive more than once; only the first starts a load, since a second one
  // would build another board and hand on the same root.
  if (loaded) return;
  // Stored before the load starts, because GameLoadAsync reads the opponent's character from
  // there. A packet without character data leaves the stored one as it is.
  if (p.characterData) DataFacade::Matching().SetMatching(*p.characterData, p.nickName.value_or(""), p.level);
  LoadGame();
}

// The route for an announcement that arrives as raw text: it is parsed, dropped if unreadable or
// if it is this client's own, and then handled like one from the link.
void SkylatchPresenter::InitInGame(const std::string& json) {
  auto p = NetworkRelayUtil::GetPacket<InitInGamePacket>(json, Relay() ? Relay()->Defaults() : RelayPacket{});
  if (!p) return;
  // The own announcement carries the own nickname.
  NetworkRelayManager* relay = Relay();
  const std::string own = relay ? relay->Identity().nickname : DataFacade::Account().loginData().NickName;
  if (p->nickName.value_or("") == own) return;
  OnInitInGame(*p);
}

void SkylatchPresenter::LoadGame() {
  SetLoading(InGameLoading::LoadStart);
  // No decks are given, so both come from the characters' own card lists, with shuffling left on;
  // the last argument makes the finished load known to the relay.
  RunLoad(GameLoadAsync(std::nullopt, std::nullopt, false), true);
}

// Runs the load next to a timeout, both detached. The load task ends in the error exit or in
// AfterLoaded; the timeout takes the error exit only if the load has not finished by then.
void SkylatchPresenter::RunLoad(task::Task<bool> load, bool reportLoaded) {
  // Set when the load begins, not when it ends, so an announcement arriving during the load is
  // ignored too.
  loaded = true;
  engine::Weak<SkylatchPresenter> self(this);
  // Shared because either task may outlast the other and this call returns before both. The tasks
  // get their values as parameters rather than captures: parameters are copied into the coroutine,
  // while captures would die with the temporary lambda at its first wait.
  auto done = std::make_shared<bool>(false);
  // A load that fails or never ends must not hang both clients: it takes the error exit.
  [](task::Task<bool> t, engine::Weak<SkylatchPresenter> me, std::shared_ptr<bool> finished,
     bool report) -> task::Task<> {
    bool ok = false;
    try {
      ok = co_await std::move(t);
    } catch (const task::OperationCanceled&) {
      // A cancelled load is not reported as a failure here. It also leaves the flag unset, so the
      // timeout still applies if the presenter lives on.
      co_return;
    } catch (const std::exception& e) {
      Debugb::Error(std::string("[match] loading failed: ") + e.what());
    }
    *finished = true;
    SkylatchPresenter* p = me.Get();
    if (!p) co_return;
    // Reached both when the load returned false and when it threw, as ok keeps its initial false
    // after an exception.
    if (!ok) {
      p->ErrorExit("LoadFail");
      co_return;
    }
    // The relay hears of the finished load before AfterLoaded runs, so whatever follows there can
    // count on the report having been sent.
    if (report && p->Relay()) p->Relay()->LoadedIngame();
    p->AfterLoaded();
  }(std::move(load), self, done, reportLoaded).Forget();
  [](engine::Weak<SkylatchPresenter> me, std::shared_ptr<bool> finished) -> task::Task<> {
    co_await task::Delay(kLoadTimeoutSeconds, me);
    SkylatchPresenter* p = me.Get();
    // The flag is set for failed loads as well, so a load that already took the error exit does
    // not take it again here.
    if (p && !*finished) {
      Debugb::Error("[match] loading took too long");
      p->ErrorExit("LoadFail");
    }
  }(self, done).Forget();
}

std::vector<CardData> SkylatchPresenter::CharacterCards(const CharacterData& character) const {
  const MetaDataManager* meta = FacadeManager::Meta;
  if (!meta || !meta->Card) return {};
  return meta->Card->ConvertCardIds(character.cardIds);
}

// Loads the match in dependency order: the sides into the rules model, HUD widgets, board with its
// view and attachments, theme map, hand, pooled objects and sounds. It returns false when a
// required part is missing, while optional parts are skipped.
task::Task<bool> SkylatchPresenter::GameLoadAsync(std::optional<std::vector<CardData>> enterpriseCards,
                                                  std::optional<std::vector<CardData>> runnerCards, bool noShuffle) {
  // The presenter can be destroyed during any wait below. After a wait, self must be tested before
  // a member is touched; a new co_await needs the same test.
  engine::Weak<SkylatchPresenter> self(this);
  if (!mainGame) co_return false;
  const RacesType local = LocalRaces();
  // Copies, not references: runner and demon below refer to them across many waits, and the theme
  // is still read from demon after the board has loaded, whatever happens to the stored account or
  // matching data meanwhile.
  const CharacterData mine = DataFacade::Account().character;
  const CharacterData other = DataFacade::Matching().otherCharacter;
  const CharacterData& runner = local == RacesType::Demon ? other : mine;
  const CharacterData& demon = local == RacesType::Demon ? mine : other;
  // Caught before anything is loaded; it happens, for example, when the opponent's character was
  // never stored.
  if (runner.num == 0 || demon.num == 0) {
    Debugb::Error("[match] a side has no character");
    co_return false;
  }
  AvatarData avatar = runner.avatar;
  // For a Demon in training the Runner's avatar is replaced by a default one whose speed comes
  // from the charts, so the character's own avatar values have no influence.
  if (IsTraining() && local == RacesType::Demon) {
    avatar = AvatarData();
    avatar.speed = static_cast<int32_t>(mainGame->Charts().ConfigNumber("RUNNER_SPEED_TIME"));
  }
  // A deck passed in replaces that side's character cards, and each side is decided separately.
  // The sides are filled first because the object pool's preload further down takes them from the
  // model.
  mainGame->LoadPlayer(enterpriseCards ? *enterpriseCards : CharacterCards(demon),
                       runnerCards ? *runnerCards : CharacterCards(runner), runner.num, demon.num, avatar, noShuffle);

  if (InGameUIPresenter* hud = ingameUI_.Get()) {
    co_await hud->LoadWidgets();
    if (!self.Alive()) co_return false;
  }
  SetLoading(InGameLoading::LoadField);
  engine::GameObject* ground = co_await GResourceManager::LoadPrefab<engine::GameObject>("InGame/BattleGround.prefab",
                                                                                          Owner());
  if (!self.Alive()) co_return false;
  if (!ground) {
    Debugb::Error("[match] no battle ground");
    co_return false;
  }
  // The board's backdrop draws below the board view's own canvas.
  if (!ground->GetComponent<engine::ui::Canvas>()) ground->AddComponent<engine::ui::Canvas>();
  // The cast gives both branches the common base type, without which the conditional would not
  // compile.
  FieldPresenter* field = local == RacesType::Demon ? static_cast<FieldPresenter*>(ground->AddComponent<EnterpriseFieldPresenter>())
                                                    : ground->AddComponent<RunnerFieldPresenter>();
  field_ = field;
  TowerFieldView* view = co_await FieldPresenter::CreateFieldView(local, ground);
  if (!self.Alive()) co_return false;
  if (!view) {
    Debugb::Error(std::string("[match] no board view for the ") + (local == RacesType::Demon ? "Demon" : "Runner"));
    co_return false;
  }
  // Loaded only when the view does not already bring one. A failed load leaves the pointer null
  // and the match goes on without it.
  if (!view->AccessCamView) {
    AccessCamView* cam = co_await GResourceManager::LoadPrefab<AccessCamView>("InGame/HUD/AccessCamView.prefab", view->Owner());
    if (!self.Alive()) co_return false;
    if (cam) {
      cam->Init(mainGame.get());
      cam->Show(false, nullptr, nullptr);  // hidden until a battle
      view->AccessCamView = cam;
    }
  }
  if (!view->SlotViewObject) {
    // The side's device strip, over the lanes' tails above the hand; without it a player never
    // sees the devices and elements the cards put into the slots.
    const char* stripKey =
        local == RacesType::Demon ? "InGame/Slot/DemonSlotView.prefab" : "InGame/Slot/RunnerSlotView.prefab";
    engine::GameObject* strip = co_await GResourceManager::LoadPrefab<engine::GameObject>(stripKey, view->Owner());
    if (!self.Alive()) co_return false;
    if (strip) view->AttachSlotView(strip);
  }
  if (InGameUIPresenter* hud = ingameUI_.Get()) {
    co_await hud->LoadEmoticons(view);
    if (!self.Alive()) co_return false;
  }
  engine::GameObject* cardUseParent = view->CanvasUI ? view->CanvasUI->Owner() : view->Owner();
  ActionUseCardPresenter* cardUse = co_await FieldPresenter::CreateActionCardUseView<ActionUseCardPresenter>(cardUseParent);
  if (!self.Alive()) co_return false;
  if (!cardUse) {
    Debugb::Error("[match] no card-use view");
    co_return false;
  }
  cardUse_ = cardUse;
  // The avatar's mover lives on the board object and follows the match clock.
  AvatarViewModel* mover = ground->AddComponent<AvatarViewModel>();
  mover->Init(mainGame.get());
  avatar_ = mover;
  // The board is set up only now, after the camera view, device strip and emoticons have been
  // loaded for its view, so Init receives the view with those parts in place.
  field->Init(view, this, mainGame.get());
  cardUse->Init(this, mainGame.get());

  // One name picks both the map and the music: a Patria Demon in a match that is not solo gives
  // "Thema3" here and song 3 at the end of the load. It is set even if the view has no place for a
  // map.
  themaMapName = MatchTables::ThemeMapName(IsSolo(), demon.thema);
  if (view->Go_ThemaMapLocation) {
    engine::GameObject* map = co_await FieldPresenter::CreateThemaMap(themaMapName, view->Go_ThemaMapLocation);
    if (!self.Alive()) co_return false;
    if (!map) Debugb::Warn("[match] no theme map " + themaMapName);
  }

  SetLoading(InGameLoading::LoadHand);
  InGameUIPresenter* hud = ingameUI_.Get();
  // Until here the HUD was optional; now it is required, because it creates the hand.
  if (!hud) co_return false;
  HandPresenter* hand = co_await hud->Load(local);
  if (!self.Alive()) co_return false;
  if (!hand) {
    Debugb::Error("[match] no hand");
    co_return false;
  }
  field->InitHandPresenter(hand);
  // Only a Demon player's hand has the hint box, and the helper exists only if the guidance
  // library was attached; otherwise no hints are started.
  if (auto* demonHand = local == RacesType::Demon ? dynamic_cast<EnterpriseHandPresenter*>(hand) : nullptr)
    if (MatchHelperLink* helper = Helper()) helper->Load(demonHand->HelperView.Get());
  if (AssetBarPresenter* bar =
          co_await GResourceManager::LoadPrefab<AssetBarPresenter>(InGameUIPresenter::kAssetBarKey, hand->Owner())) {
    if (!self.Alive()) co_return false;
    // Placing an instance under its parent zeroes its rectangle: put the bar back on the hand's
    // top edge, beside the credit ring its flights land on.
    engine::Transform& t = bar->Owner()->GetTransform();
    t.SetSizeDelta({700, 120});
    t.SetAnchoredPosition({-90, -470});
    bar->Init(local, mainGame.get());
  }
  // Repeats the test for the case where the bar could not be loaded: the wait took place all the
  // same, but the branch above was skipped.
  if (!self.Alive()) co_return false;

  if (ObjectPool* pool = ObjectPool::instance.Get()) {
    co_await pool->LoadInGameObject(mainGame->Runner(), mainGame->Demon(), local);
    if (!self.Alive()) co_return false;
  }
  SetLoading(InGameLoading::LoadSound);
  if (SoundManager* sound = FacadeManager::Sound.Get()) {
    co_await sound->PreLoadSFX(SoundLoad::InGame);
    if (!self.Alive()) co_return false;
  }
  // The sound manager is fetched again rather than kept from before the preload, as it may have
  // gone during that wait.
  if (SoundManager* sound = FacadeManager::Sound.Get()) sound->ThemaSongPlay(MatchTables::MusicNumber(themaMapName));
  SetLoading(InGameLoading::WaitGame);
  co_return true;
}

void SkylatchPresenter::AfterLoaded() {}

engine::Vec2 SkylatchPresenter::LastTouchPos() const { return lastTouch_; }

void SkylatchPresenter::Update() {
  // The notices that answer a touch show where it was; the match's own touches count, not
  // those of the screen before it.
  const engine::input::PointerInput& input = engine::input::PointerInput::Get();
  // The counter is compared, not a pressed state, so a press that began and ended between two
  // frames is still noticed. Of several presses in one frame only the last position is kept.
  if (input.PressCount() != seenPresses_) {
    seenPresses_ = input.PressCount();
    lastTouch_ = input.LastPressPosition();
  }
}

// The start without a master's tick: the relay's state is set to playing and the HUD gets no tick
// for its clock, unlike the start call handled in NetStart.
void SkylatchPresenter::StartInGame() {
  if (NetworkRelayManager* relay = Relay()) relay->SetState(StateMatchType::PlayGame);
  StartGame();
}

void SkylatchPresenter::StartGame(std::optional<int64_t> startTick) {
  engine::Weak<SkylatchPresenter> self(this);
  // The clock starts one wait after the start: after the master's start tick when the call
  // carried one, so both clients reach each time phase on the same match second.
  std::optional<int64_t> clockStart;
  if (startTick) clockStart = *startTick + static_cast<int64_t>(kStartWaitSeconds * Const::TICK_SEC);
  [](engine::Weak<SkylatchPresenter> me, std::optional<int64_t> clockStartTick) -> task::Task<> {
    SetLoading(InGameLoading::StartGame);
    co_await task::Delay(kStartWaitSeconds, me);
    SkylatchPresenter* p = me.Get();
    // The match may have ended or lost its presenter during the wait; starting it then would run
    // the model and show start messages for a finished match.
    if (!p || !p->mainGame || p->ended_) co_return;
    if (InGameUIPresenter* hud = p->ingameUI_.Get()) {
      hud->StartGame(clockStartTick);
      // For whole-program runs: both clients of a match must name the same tick.
      Debugb::Info("[match] clock starts at tick " + std::to_string(hud->prevTick));
    }
    p->mainGame->Play();
    if (MatchGuideLink* guide = p->MatchGuide()) guide->StandByGuide(5);  // the first guide may come 5 s in
    p->mainGame->Audio().PlaySfx("ingame_ready");
    if (MatchingLink* overlay = FacadeManager::Matching.Get()) {
      overlay->HideLoadingView(true);
      overlay->GameStart();
    }
    p->mainGame->Audio().PlaySfx("ingame_start");
    // This reference points into the rules model the presenter owns, which is why the presenter is
    // tested after each of the waits below before it is used.
    InGameMsgModel& msg = p->mainGame->Message();
    msg.AddSystemMsg(p->mainGame->Charts().Text("MSG_GAME_START"));
    co_await task::Delay(2.7, me);
    if (!me.Alive()) co_return;
    // Clears the start message for 0.3 s, so the objective appears 3 s after it, following a short
    // gap.
    msg.AddSystemMsg("");
    co_await task::Delay(0.3, me);
    if (!me.Alive()) co_return;
    msg.AddSystemMsg(p->mainGame->Charts().Text("MSG_GAME_OBJECTIVE"));
  }(self, clockStart).Forget();
}

void SkylatchPresenter::SelectCard(int64_t id) {
  if (FieldPresenter* field = field_.Get()) field->SelectCard(id);
}

// Asks for a run state through the relay and does not touch the local model here. Without a relay
// the request is dropped and action is not run.
void SkylatchPresenter::NetStateRun(StateRun nextState, std::function<void()> action) {
  PlayRunPacket p;
  p.stateRun = nextState;
  if (NetworkRelayManager* relay = Relay()) relay->PlayRun(std::move(p), std::move(action));
}

void SkylatchPresenter::ReverseSpawn(int lineIndex, int stageIndex) {
  if (NetworkRelayManager* relay = Relay()) relay->ReverseSpawn(lineIndex, stageIndex);
}

std::string SkylatchPresenter::CardCoverPath(CoverType cover) const {
  // The Demon's theme folder holds its covers.
  const CharacterData& demon =
      LocalRaces() == RacesType::Demon ? DataFacade::Account().character : DataFacade::Matching().otherCharacter;
  // Solo is passed as false on purpose of the lookup: the covers follow the Demon's theme even
  // where the map does not. A Qarah Demon in a solo match has the map "Thema2" but covers from
  // "Thema4".
  const std::string folder = MatchTables::ThemeMapName(false, demon.thema);
  return folder + (cover == CoverType::Treasure ? "/Prefabs/CoverTresure2D.prefab" : "/Prefabs/CoverDice2D.prefab");
}

std::string SkylatchPresenter::RunnerModelPath() const {
  const CharacterData& runner =
      LocalRaces() == RacesType::Runner ? DataFacade::Account().character : DataFacade::Matching().otherCharacter;
  const MetaDataManager* meta = FacadeManager::Meta;
  // Empty when the character table is not there, so the caller must be ready for a missing path.
  return meta && meta->Character ? meta->Character->GetCharacterModelPath(runner.num) : std::string();
}
