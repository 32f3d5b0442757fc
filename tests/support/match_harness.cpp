#include "tests/support/match_harness.h"

#include "client/rules/const_match.h"
#include "platform/log/log.h"

bool ScriptedCoreSkills::UseSkill(SlotData& slot, RacesType side) {
  auto* unit = dynamic_cast<CreatureSlotData*>(&slot);
  if (!unit || unit->Card.fieldType != FieldType::Core || !main_) return false;
  main_->GetPlayerData(side).AddWinPoint(1, unit->LineIndex, false);
  return false;
}

MatchHarness::MatchHarness(double frameSeconds, bool realSkills, MatchRelay* relay)
    : frame_(frameSeconds), realSkills_(realSkills) {
  engine_ = std::make_unique<engine::Engine>(std::make_shared<engine::SteppedClock>());
  MatchEnv bindings = env_.Bindings();
  if (relay) bindings.relay = relay;
  main_ = std::make_unique<SkylatchMain>(bindings);
  mainPtr_ = main_.get();
  if (!realSkills) main_->SetSkillRegistry(std::make_unique<ScriptedCoreSkills>(mainPtr_));
  timers_ = std::make_unique<ModelTimers>();
  env_.receivers.useCard = [this](const UseCardPacket& p) { OnUseCard(p); };
  env_.receivers.useSlot = [this](const UseSlotPacket& p) { OnUseSlot(p); };
  env_.receivers.playRun = [this](const PlayRunPacket& p) { OnPlayRun(p); };
  env_.receivers.battlePass = [this](const BattlePassPacket& p) { OnBattlePass(p); };
  env_.receivers.passCreature = [this](const PassCreaturePacket& p) {
    if (p.isPass == 1) main_->SetStateRun(StateRun::NotActivePassFirewall);
  };
  env_.receivers.removeRunnerSlot = [this](const RemoveRunnerSlotPacket& p) {
    main_->RunnerSlot().NetDestroySlot(p.crashSkills);
  };
  env_.receivers.useSkill = [this](const UseSkillPacket& p) {
    main_->Skill().NetUseSkill(p.skillInstanceID, p.slotIndex, p.lineIndex, p.result == 1, p.amount);
    env_.Complete("UseSkillPacket");
  };
  env_.receivers.endSkill = [this](const EndSkillPacket&) { main_->Skill().NetEndSkill(); };
}

MatchHarness::~MatchHarness() {
  timers_.reset();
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
  timers_->Watch<StateRun>([this] { return main_->GetStateRun(); }, [this](const StateRun& s) { OnStateObserved(s); });
  if (!externalBoard)
    timers_->Watch<StateAvatar>([this] { return main_->BattleField().avatar.state(); },
                                [this](const StateAvatar& s) { OnAvatarState(s); });
  timers_->EveryFrame([this] {
    EndCheck();
    if (!externalBoard) SyncSlotSkills();
    return true;
  });
  main_->Play();
  if (onStarted) onStarted();
  Step();  // the presenters' watches take their first look
}

void MatchHarness::Step(int frames) {
  engine_->Step(frames, frame_);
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
  env_.PlayRun(p, nullptr);
}

// ---- receivers ----

void MatchHarness::OnUseCard(const UseCardPacket& p) {
  if (p.racesType != RacesType::Runner && p.racesType != RacesType::Demon) {
    slog::Warn("[harness] use-card packet from no side dropped");
    return;
  }
  PlayerModel& side = p.racesType == RacesType::Runner ? static_cast<PlayerModel&>(main_->Runner())
                                                       : static_cast<PlayerModel&>(main_->Demon());
  const CardData* card = env_.GetCardData(p.cardId);
  const bool boardUnit = card && p.racesType == RacesType::Demon &&
                         (card->fieldType == FieldType::Core || card->fieldType == FieldType::Trap ||
                          card->fieldType == FieldType::Treasure || card->fieldType == FieldType::ActiveTrap ||
                          card->fieldType == FieldType::Creature);
  if (boardUnit) {
    side.UseCard(p.instantId, p.cardId, p.itemId, p.lineIndex, p.lineSlotIndex);
    if (!externalBoard) RegisterUnitSkills(p.instantId);
  } else {
    main_->ActionCard().AddActionCard(
        p.racesType, p.cardId, CardActionType::UseCardAction, p.lineIndex, p.lineSlotIndex, p.itemId,
        [this, &side, p] { side.UseCard(p.instantId, p.cardId, p.itemId, p.lineIndex, p.lineSlotIndex); }, nullptr);
  }
  env_.Complete("UseCardPacket");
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
  // The animation takes a frame; then the card takes effect and the next one plays.
  timers_->After(0, [this, item = std::move(item)] {
    if (item.endAction) item.endAction();
    if (item.cardNextAction) item.cardNextAction();
    PlayNextAction();
  });
}

void MatchHarness::OnUseSlot(const UseSlotPacket& p) {
  if (p.racesType == RacesType::Demon && IsDefined(p.actionSlotType)) {
    auto object = main_->BattleField().GetFieldObjectData(p.instantId);
    if (object && object->LineIndex == p.lineIndex && object->StageIndex == p.stageIndex)
      main_->Demon().UseFieldObject(p.actionSlotType, object.get());
    else
      slog::Warn("[harness] use-slot packet for an object not on the board dropped");
  }
  env_.Complete("UseSlotPacket");
}

void MatchHarness::OnPlayRun(const PlayRunPacket& p) {
  if (main_->SetStateRun(p.stateRun)) {
    switch (p.stateRun) {
      case StateRun::SelectLine:
        if (p.lineIndex >= 0 && p.lineIndex < Const::MAX_BATTLEFIELD_LINE) {
          main_->Runner().Data().UseAP(
              std::min<int>(static_cast<int>(env_.ConfigNumber("RUNNER_NEED_RUN_AP")), main_->Runner().Data().actionPoint));
        }
        main_->BattleField().ReadyRun(p.lineIndex);
        break;
      case StateRun::EventSelectLine: main_->BattleField().ReadyRun(p.lineIndex); break;
      case StateRun::SelectAccessIndex: {
        // The HUD's access hand: the pick takes effect on this echo, the run ends after the wait.
        main_->BattleField().avatar.SelectHand();
        main_->Runner().GainAccessHand(p.selectAccessHandIndex, p.result == 1);
        const bool extra = p.itemId == 1;
        const double wait = static_cast<double>(env_.ConfigNumber("WAIT_OPEN_ACCESSHAND_TIME")) / 1000.0;
        timers_->After(wait, [this, extra] {
          if (extra) {
            timers_->After(Const::RUN_MSG_TIMER, [this] { main_->SetStateRun(StateRun::AccessHand); });
          } else {
            main_->SetStateRun(StateRun::End);
          }
        });
        break;
      }
      case StateRun::OpenServer:
        if (externalBoard && board.openServer)
          board.openServer(p.creatureId);
        else
          OpenServer(p.creatureId);
        break;
      case StateRun::CrashFirewall:
        main_->BattleField().CrashFirewall();
        main_->RunnerSlot().CrashFirewall(p.itemId);
        break;
      case StateRun::BreakFirewall:
      case StateRun::GiveUpFirewall:
        if (externalBoard && board.breakFirewall)
          board.breakFirewall(p.lineIndex, p.stageIndex, p.crashSkills, p.result == 1);
        else
          BreakFirewall(p.lineIndex, p.stageIndex, p.crashSkills, p.result == 1);
        break;
      case StateRun::GameOver:
        if (p.result == static_cast<int>(RacesType::Runner) || p.result == static_cast<int>(RacesType::Demon))
          main_->GameOver(static_cast<RacesType>(p.result));
        else
          slog::Warn("[harness] game over without a winner dropped");
        break;
      default: break;
    }
  }
  env_.Complete("PlayRunPacket");
}

void MatchHarness::OnBattlePass(const BattlePassPacket& p) {
  if (env_.LocalRaces() == RacesType::Demon) {
    main_->Runner().Data().SyncCredit(p.runnerMp);
    main_->Runner().Data().SyncAP(p.runnerSp);
  }
  if (p.isCreature == 1) {
    main_->SetStateRun(p.passResult == 1 ? StateRun::PassFirewall : StateRun::BattleFirewall);
  } else {
    if (p.passResult == 1) {
      if (FieldLineData* line = main_->BattleField().GetLine(-1)) line->EndAccessSlot();
    }
    main_->SetStateRun(p.passResult == 1 ? StateRun::PassServer : StateRun::AccessServer);
  }
}

void MatchHarness::OnStateObserved(StateRun s) {
  observedStates.push_back(s);
  if (externalBoard && board.stateRun) board.stateRun(s);
  auto& runner = main_->Runner();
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
      PlayRunPacket p;
      p.racesType = RacesType::Runner;
      p.stateRun = StateRun::SelectAccessIndex;
      p.selectAccessHandIndex = script.accessHandCard;
      p.result = script.badPick ? 1 : 0;
      p.itemId = script.extraChance ? 1 : 0;
      script.extraChance = false;  // one extra chance per pick
      env_.PlayRun(p, nullptr);
      break;
    }
    case StateRun::End:
      // Forwarded to the board and the HUD; then the presenter clears the state.
      main_->SetStateRun(StateRun::None);
      break;
    default: break;
  }
  (void)runner;
}

void MatchHarness::EndCheck() {
  if (main_->GetStateRun() == StateRun::GameOver) return;
  const int64_t max = env_.ConfigNumber("MAX_WIN_POINT");
  RacesType winner = RacesType::None;
  if (main_->Runner().Data().winPoint >= max) winner = RacesType::Runner;
  if (main_->Demon().Data().winPoint >= max) winner = RacesType::Demon;
  if (winner == RacesType::None) return;
  PlayRunPacket p;
  p.racesType = env_.LocalRaces();
  p.stateRun = StateRun::GameOver;
  p.result = static_cast<int>(winner);
  env_.PlayRun(p, nullptr);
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

void MatchHarness::OpenServer(int64_t creatureId) {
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

void MatchHarness::BreakFirewall(int lineIndex, int stageIndex, const std::vector<int64_t>& crashSkills, bool runAway) {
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
