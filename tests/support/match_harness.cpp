#include "tests/support/match_harness.h"

#include "client/rules/const_match.h"
#include "platform/log/log.h"

bool ScriptedCoreSkills::UseSkill(SlotData& slot, RacesType side) {
  auto* unit = dynamic_cast<CreatureSlotData*>(&slot);
  if (!unit || unit->Card.fieldType != FieldType::Core || !main_) return false;
  main_->GetPlayerData(side).AddWinPoint(1, unit->LineIndex, false);
  return false;
}

MatchHarness::MatchHarness(double frameSeconds, bool realSkills, MatchRelay* relay, engine::Engine* sharedEngine)
    : frame_(frameSeconds), realSkills_(realSkills), sharedEngine_(sharedEngine) {
  if (!sharedEngine_) engine_ = std::make_unique<engine::Engine>(std::make_shared<engine::SteppedClock>());
  MatchEnv bindings = env_.Bindings();
  if (relay) bindings.relay = relay;
  main_ = std::make_unique<SkylatchMain>(bindings);
  mainPtr_ = main_.get();
  if (!realSkills) main_->SetSkillRegistry(std::make_unique<ScriptedCoreSkills>(mainPtr_));
  timers_ = std::make_unique<ModelTimers>();
  MatchReceiverViews& screen = *this;
  receivers_ = std::make_unique<MatchReceivers>(*main_, screen);
  // The relay's side of each call: the receiver, then the completion of its kind.
  env_.receivers.useCard = [this](const UseCardPacket& p) {
    receivers_->OnUseCard(p);
    env_.Complete("UseCardPacket");
  };
  env_.receivers.useSlot = [this](const UseSlotPacket& p) {
    receivers_->OnUseSlot(p);
    env_.Complete("UseSlotPacket");
  };
  env_.receivers.playRun = [this](const PlayRunPacket& p) {
    receivers_->OnPlayRun(p);
    env_.Complete("PlayRunPacket");
  };
  env_.receivers.useSkill = [this](const UseSkillPacket& p) {
    receivers_->OnUseSkill(p);
    env_.Complete("UseSkillPacket");
  };
  env_.receivers.battlePass = [this](const BattlePassPacket& p) { receivers_->OnBattlePass(p); };
  env_.receivers.passCreature = [this](const PassCreaturePacket& p) { receivers_->OnPassCreature(p); };
  env_.receivers.removeRunnerSlot = [this](const RemoveRunnerSlotPacket& p) { receivers_->OnRemoveRunnerSlot(p); };
  env_.receivers.endSkill = [this](const EndSkillPacket&) { receivers_->OnEndSkill(); };
}

MatchHarness::~MatchHarness() {
  timers_.reset();
  receivers_.reset();
  main_.reset();
  mainPtr_ = nullptr;
  engine_.reset();
}

void MatchHarness::Start() {
  main_->Init();
  AvatarData avatar;
  avatar.speed = static_cast<int32_t>(env_.ConfigNumber("RUNNER_SPEED_TIME"));
  // The harness's own deck only when none is given (a content env lacks its cards).
  auto deck = [this](const std::vector<int64_t>& ids, auto fallback) {
    if (ids.empty()) return fallback(env_);
    std::vector<CardData> cards;
    for (int64_t id : ids)
      if (const CardData* c = env_.GetCardData(id)) cards.push_back(*c);
    return cards;
  };
  main_->LoadPlayer(deck(demonDeckIds, harness_cards::DemonDeck), deck(runnerDeckIds, harness_cards::RunnerDeck),
                    runnerCharacterId, demonCharacterId, avatar, true);
  main_->ActionCard().onAdd = [this](const ActionUseCardData&) {
    if (!playingAction_) PlayNextAction();
  };
  // The presenter reacts once to each state it sees.
  auto seen = std::make_shared<StateRun>(main_->GetStateRun());
  timers_->Watch<StateRun>([this] { return main_->GetStateRun(); }, [this, seen](const StateRun& s) {
    if (s == *seen) return;
    *seen = s;
    receivers_->OnStateRunSeen(s);
  });
  if (!externalBoard)
    timers_->Watch<StateAvatar>([this] { return main_->BattleField().avatar.state(); },
                                [this](const StateAvatar& s) { OnAvatarState(s); });
  timers_->EveryFrame([this] {
    receivers_->CheckEnd();
    if (!externalBoard) SyncSlotSkills();
    return true;
  });
  main_->Play();
  if (onStarted) onStarted();
  Step();  // the presenters' watches take their first look
}

void MatchHarness::Step(int frames) {
  (engine_ ? engine_.get() : sharedEngine_)->Step(frames, frame_);
  frames_ += frames;
}

void MatchHarness::StepSeconds(double seconds) { Step(static_cast<int>(seconds / frame_ + 0.5)); }

bool MatchHarness::RunUntil(const std::function<bool()>& pred, double maxSeconds) {
  const int64_t limit = frames_ + static_cast<int64_t>(maxSeconds / frame_ + 0.5);
  while (!pred() && frames_ < limit) Step();
  return pred();
}

void MatchHarness::SendRun(StateRun s) {
  PlayRunPacket p;
  p.racesType = env_.LocalRaces();
  p.stateRun = s;
  main_->Relay().PlayRun(p, nullptr);  // to both clients when the match has a link
}

// ---- the screen's part of the receivers ----

void MatchHarness::HandUseCard(const UseCardPacket& play, int64_t /*touchedSlotId*/, std::function<void()> apply) {
  apply();
  // The board presenter registers a placed unit's skills.
  if (!externalBoard) RegisterUnitSkills(play.instantId);
}

void MatchHarness::PlayNextAction() {
  ActionUseCardData* head = main_->ActionCard().GetFirstAction();
  if (!head) {
    playingAction_ = false;
    return;
  }
  playingAction_ = true;
  ActionUseCardData item = std::move(*head);
  main_->ActionCard().RemoveFirstAction();
  // The animation takes its time (a frame by default); then the card takes effect and the next
  // one plays. A played unit or run card shows none (a frame, or at once as on the screen).
  const CardData* card = env_.GetCardData(item.cardID);
  const bool animates =
      item.actionType == CardActionType::TrapAction ||
      (card && card->cardCategory != CardCategory::Creature && card->cardCategory != CardCategory::Core &&
       card->cardCategory != CardCategory::Trap && card->cardCategory != CardCategory::Treasure &&
       card->cardCategory != CardCategory::Run);
  auto play = [this, item = std::move(item)] {
    if (item.endAction) item.endAction();
    if (item.cardNextAction) item.cardNextAction();
    PlayNextAction();
  };
  if (animates || !script.unanimatedAtOnce)
    timers_->After(animates ? script.cardAnimationSeconds : 0, std::move(play));
  else
    play();
}

void MatchHarness::OpenAccessHand(int selectIndex, const std::vector<int>& cardNumbers, bool badPick, bool extraChance) {
  if (externalCastle) {
    if (hud.openAccessHand) hud.openAccessHand(selectIndex, cardNumbers, badPick, extraChance);
    return;
  }
  // The HUD's castle reveal: the card at the picked place counts; the run ends after the wait,
  // or the panel opens once more for a won extra pick.
  if (selectIndex < 0 || static_cast<size_t>(selectIndex) >= cardNumbers.size()) return;
  main_->Runner().GainAccessHand(cardNumbers[static_cast<size_t>(selectIndex)], badPick);
  main_->BattleField().avatar.SelectHand();
  const double wait = static_cast<double>(env_.ConfigNumber("WAIT_OPEN_ACCESSHAND_TIME")) / 1000.0;
  timers_->After(wait, [this, extraChance] {
    if (extraChance) {
      timers_->After(Const::RUN_MSG_TIMER, [this] { main_->SetStateRun(StateRun::AccessHand); });
    } else {
      main_->SetStateRun(StateRun::End);
    }
  });
}

void MatchHarness::OpenServer(int64_t serverInstanceId) {
  if (externalBoard && board.openServer)
    board.openServer(serverInstanceId);
  else
    ScriptedOpenServer(serverInstanceId);
}

void MatchHarness::BreakFirewall(int lineIndex, int stageIndex, const std::vector<int64_t>& crashSkills, bool runAway) {
  if (externalBoard && board.breakFirewall)
    board.breakFirewall(lineIndex, stageIndex, crashSkills, runAway);
  else
    ScriptedBreakFirewall(lineIndex, stageIndex, crashSkills, runAway);
}

void MatchHarness::StateRunSeen(StateRun s) {
  observedStates.push_back(s);
  if (externalBoard && board.stateRun) board.stateRun(s);
  if (externalCastle && hud.stateRun) hud.stateRun(s);
  // The battle dialog and the castle panel take the Runner's choices on the Runner's client.
  if (!main_->IsMyPacket(RacesType::Runner)) return;
  switch (s) {
    case StateRun::BattleFirewall: {
      // The battle dialog: fight with the selected device, or run away.
      auto creature = main_->BattleField().GetAccessSlotData();
      if (!creature) break;
      std::weak_ptr<CreatureSlotData> weak = creature;
      timers_->After(script.battleThinkSeconds, [this, weak] {
        auto c = weak.lock();
        if (!c || main_->GetStateRun() != StateRun::BattleFirewall) return;
        auto& r = main_->Runner();
        // With a real board the break reports a win unless the Runner ran away, so the
        // dialog runs away from a battle its device cannot win.
        auto device = main_->RunnerSlot().GetDeviceSlotDataById(main_->RunnerSlot().SelectSlotId);
        const bool hopeless = externalBoard && !(device && device->Power >= c->Power);
        if (script.giveUpBattle || hopeless) {
          r.ActionFirewallBreak(*c, main_->RunnerSlot().SelectSlotId, externalBoard ? std::vector<int64_t>{} : c->GetActiveSkillList(), true);
          return;
        }
        SendRun(StateRun::BreakReadyFirewall);
        std::vector<int64_t> standing;
        if (script.keepCreatureSkills) standing = c->GetActiveSkillList();
        r.ActionFirewallBreak(*c, main_->RunnerSlot().SelectSlotId, standing, false);
      });
      break;
    }
    case StateRun::AccessHand: {
      if (externalCastle) break;
      // The castle panel lays its cards out in number order.
      PlayRunPacket p;
      p.racesType = RacesType::Runner;
      p.stateRun = StateRun::SelectAccessIndex;
      p.selectAccessHandIndex = script.accessHandCard;
      p.accessHands = std::vector<int32_t>{0, 1, 2, 3, 4, 5};
      p.result = script.badPick ? 1 : 0;
      p.itemId = script.extraChance ? 1 : 0;
      script.extraChance = false;  // one extra chance per pick
      main_->Relay().PlayRun(p, nullptr);
      break;
    }
    default: break;
  }
}

// ---- board presenter ----

void MatchHarness::OnAvatarState(StateAvatar s) {
  auto& field = main_->BattleField();
  switch (s) {
    case StateAvatar::Run:
    case StateAvatar::Running: {
      const double seconds = static_cast<double>(field.AvatarMoveTime()) / 1000.0;
      timers_->After(seconds, [this] {
        auto st = main_->BattleField().avatar.state();
        if (st == StateAvatar::Run || st == StateAvatar::Running) main_->BattleField().Access();
      });
      break;
    }
    case StateAvatar::Access: field.SetShadowLine(BattleFieldModel::kNoLine); break;
    case StateAvatar::AccessFirewall:
    case StateAvatar::AccessHand:
    case StateAvatar::AccessServer:
      // With skills, the arrival shows for a frame before the presenter reports it, as its
      // animation does, so the skills watching the avatar see it.
      if (!main_->IsMyPacket(RacesType::Runner)) break;
      if (!realSkills_) {
        SendRun(StateRun::Access);
        break;
      }
      timers_->After(frame_, [this, s] {
        if (main_->BattleField().avatar.state() == s) SendRun(StateRun::Access);
      });
      break;
    default: break;
  }
}

void MatchHarness::ScriptedOpenServer(int64_t creatureId) {
  auto server = main_->BattleField().GetFieldObjectData(creatureId);
  if (!server) {
    slog::Warn("[harness] open of a server that is gone dropped");
    return;
  }
  const bool isTrap = server->Card.fieldType == FieldType::Trap || server->Card.fieldType == FieldType::ActiveTrap;
  const bool fires = isTrap && main_->Skill().SkillEffect(*server);
  main_->BattleField().OpenServer(fires, nullptr);
  std::weak_ptr<CreatureSlotData> weak = server;
  const double wait = static_cast<double>(env_.ConfigNumber("WAIT_OPEN_SERVER_TIME")) / 1000.0;
  timers_->After(wait, [this, weak] {
    auto s = weak.lock();
    if (!s) return;
    main_->Skill().UseSkill(*s, RacesType::Runner);
    main_->BattleField().RemoveObject(*s);
    if (main_->IsMyPacket(RacesType::Runner)) SendRun(StateRun::End);
  });
}

void MatchHarness::ScriptedBreakFirewall(int lineIndex, int stageIndex, const std::vector<int64_t>& crashSkills,
                                         bool runAway) {
  auto& field = main_->BattleField();
  auto creature = field.GetCreature(lineIndex, stageIndex);
  if (creature->LineIndex < 0) {
    slog::Warn("[harness] break of a firewall that is gone dropped");
    return;
  }
  field.BreakFirewall();
  // The packet lists the skills left standing: each fires against the Runner, and one that
  // answers true ends the run; the creature keeps only those, the broken ones are told so.
  auto& skills = main_->Skill();
  bool endsRun = false;
  std::vector<int64_t> standing;
  for (int64_t id : crashSkills) {
    standing.push_back(id);
    if (skills.UseSkill(*creature, id, RacesType::Runner)) {
      endsRun = true;
      break;
    }
  }
  const auto broken = creature->SetNotDestroySkills(standing);
  skills.RunnerDestroySkill(broken, *creature);
  if (endsRun) {
    if (main_->IsMyPacket(RacesType::Runner)) SendRun(StateRun::End);
    return;
  }
  // The dialog's outcome: the selected device's power against the creature's.
  auto device = main_->RunnerSlot().GetDeviceSlotDataById(main_->RunnerSlot().SelectSlotId);
  const bool won = !runAway && device && device->Power >= creature->Power;
  if (main_->IsMyPacket(RacesType::Runner)) SendRun(won ? StateRun::SuccessFirewall : StateRun::FailFirewall);
}

void MatchHarness::RegisterUnitSkills(int64_t instantId) {
  // The board presenter registers a placed unit's skills; a trap server's run at once.
  auto unit = main_->BattleField().GetFieldObjectData(instantId);
  if (!unit || !unit->SkillIds.empty()) return;
  auto& skills = main_->Skill();
  const FieldType f = unit->Card.fieldType;
  const bool runNow = f == FieldType::Trap || f == FieldType::ActiveTrap;
  for (SkillBaseModel* skill : skills.AddSkill(RacesType::Demon, *unit))
    unit->AddActiveSkill(*skill, unit->LineIndex, -1, nullptr, runNow && f != FieldType::Creature, &skills);
}

void MatchHarness::SyncSlotSkills() {
  // Registers the skills of slots that appeared and removes those of slots that went.
  std::set<int64_t> now;
  auto& slots = main_->RunnerSlot();
  auto& skills = main_->Skill();
  for (auto& s : slots.SlotDatas) now.insert(s->InstantId);
  for (auto& s : slots.GetAllElementSlot()) now.insert(s->InstantId);
  for (int64_t id : registeredSlots_)
    if (!now.count(id)) {
      skills.RemoveSkills(slotSkills_[id]);
      slotSkills_.erase(id);
    }
  for (int64_t id : now)
    if (!registeredSlots_.count(id)) {
      auto slot = slots.GetDeviceSlotDataById(id);
      if (!slot) continue;
      // An element slot is reused: it starts again without the old card's skills.
      slot->RemoveActiveSkill();
      slot->activeSkillIds.clear();
      slot->passiveSkillIds.clear();
      slot->isActiveTimer = false;
      std::vector<int64_t>& ids = slotSkills_[id];
      for (SkillBaseModel* skill : skills.AddSkill(RacesType::Runner, *slot)) {
        ids.push_back(skill->InstantId);
        slot->AddActiveSkill(*skill, 0, -1, slot.get(), true, &skills);
      }
    }
  registeredSlots_ = std::move(now);
}
