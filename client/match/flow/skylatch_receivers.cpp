// The match presenter's receivers: one per call name. The text forms decode the packet (a text
// that does not decode is dropped) and run the stored completion for their kind; the packet forms
// are what the relay link calls with packets it has already checked.
#include "client/board/hand/hand_presenter.h"
#include "client/board/hand/runner_hand_presenter.h"
#include "client/board/presenter/field_presenter.h"
#include "client/board/presenter/field_view.h"
#include "client/data/debugb.h"
#include "client/data/meta_data_manager.h"
#include "client/data/pref.h"
#include "client/framework/data_facade.h"
#include "client/match/flow/skylatch_presenter.h"
#include "client/match/hud/in_game_ui_presenter.h"
#include "client/match/hud/in_game_ui_top_view.h"
#include "client/net/relay/network_relay_manager.h"
#include "client/net/relay/network_relay_util.h"
#include "client/rules/board/battle_field_model.h"
#include "client/rules/board/field_line_data.h"
#include "client/rules/board/runner_slot_model.h"
#include "client/rules/board/slot_data.h"
#include "client/rules/skylatch_main.h"
#include "platform/rx/timers.h"

namespace {

template <class T>
std::optional<T> Decode(const SkylatchPresenter& p, const std::string& callName, const std::string& json) {
  RelayPacket defaults;
  defaults.racesType = p.LocalRaces();
  std::string error;
  auto packet = NetworkRelayUtil::GetPacket<T>(json, defaults, &error);
  if (!packet) Debugb::Warn("[match] " + callName + " dropped: " + error);
  return packet;
}

template <class T>
void Complete() {
  if (NetworkRelayManager* relay = NetworkRelayManager::Instance()) relay->ResponseInvokeAndRemove<T>();
}

template <class T>
SkylatchPresenter::Receiver WithPacket(const char* name, void (SkylatchPresenter::*fn)(const std::string&)) {
  (void)name;
  return [fn](SkylatchPresenter& p, const std::optional<std::string>& arg) {
    if (!arg) {
      Debugb::Warn("[match] a call without its packet dropped");
      return;
    }
    (p.*fn)(*arg);
  };
}

SkylatchPresenter::Receiver Bare(void (SkylatchPresenter::*fn)()) {
  return [fn](SkylatchPresenter& p, const std::optional<std::string>& arg) {
    if (arg) {
      Debugb::Warn("[match] a call that takes no packet came with one: dropped");
      return;
    }
    (p.*fn)();
  };
}

}  // namespace

const std::map<std::string, SkylatchPresenter::Receiver>& SkylatchPresenter::Receivers() {
  using P = SkylatchPresenter;
  static const std::map<std::string, Receiver> table = {
      {"InitInGame", WithPacket<InitInGamePacket>("InitInGame", &P::InitInGame)},
      {"StartInGame", Bare(&P::StartInGame)},
      {"SendPing", WithPacket<PingPacket>("SendPing", &P::SendPing)},
      {"UseCardResponse", WithPacket<UseCardPacket>("UseCardResponse", &P::UseCardResponse)},
      {"UseSkillResponse", WithPacket<UseSkillPacket>("UseSkillResponse", &P::UseSkillResponse)},
      {"PassCreatureResponse", WithPacket<PassCreaturePacket>("PassCreatureResponse", &P::PassCreatureResponse)},
      {"BattlePassResponse", WithPacket<BattlePassPacket>("BattlePassResponse", &P::BattlePassResponse)},
      {"EndSkillResponse", WithPacket<EndSkillPacket>("EndSkillResponse", &P::EndSkillResponse)},
      {"EmoticonResponse", WithPacket<EmoticonPacket>("EmoticonResponse", &P::EmoticonResponse)},
      {"UseSlotRelay", WithPacket<UseSlotPacket>("UseSlotRelay", &P::UseSlotRelay)},
      {"RemoveRunnerSlotResponse",
       WithPacket<RemoveRunnerSlotPacket>("RemoveRunnerSlotResponse", &P::RemoveRunnerSlotResponse)},
      {"MiniGameCard", WithPacket<MiniGamePacket>("MiniGameCard", &P::MiniGameCard)},
      {"ReverseSpawnResponse", WithPacket<ReverseSpawnPacket>("ReverseSpawnResponse", &P::ReverseSpawnResponse)},
      {"PlayRunResponse", WithPacket<PlayRunPacket>("PlayRunResponse", &P::PlayRunResponse)},
      {"CloseInGame", Bare(&P::CloseInGame)},
      {"NetVictoryInGame", Bare(&P::NetVictoryInGame)},
  };
  return table;
}

// ---- text forms ----

void SkylatchPresenter::SendPing(const std::string& json) {
  // The relay link counts the pings it delivers itself; a call through the local view is
  // counted here, so each ping counts once whichever way it came.
  if (auto p = Decode<PingPacket>(*this, "SendPing", json)) {
    OnPing(*p);
    CountPing(*p);
  }
}

void SkylatchPresenter::UseCardResponse(const std::string& json) {
  if (auto p = Decode<UseCardPacket>(*this, "UseCardResponse", json)) OnUseCard(*p);
  Complete<UseCardPacket>();
}

void SkylatchPresenter::UseSkillResponse(const std::string& json) {
  if (auto p = Decode<UseSkillPacket>(*this, "UseSkillResponse", json)) OnUseSkill(*p);
  Complete<UseSkillPacket>();
}

void SkylatchPresenter::PassCreatureResponse(const std::string& json) {
  if (auto p = Decode<PassCreaturePacket>(*this, "PassCreatureResponse", json)) OnPassCreature(*p);
}

void SkylatchPresenter::BattlePassResponse(const std::string& json) {
  if (auto p = Decode<BattlePassPacket>(*this, "BattlePassResponse", json)) OnBattlePass(*p);
}

void SkylatchPresenter::EndSkillResponse(const std::string& json) {
  if (Decode<EndSkillPacket>(*this, "EndSkillResponse", json) && mainGame) mainGame->Skill().NetEndSkill();
}

void SkylatchPresenter::EmoticonResponse(const std::string& json) {
  if (Pref::GetInt("EMOTICON_ALLOW", 1) == 0) return;
  if (auto p = Decode<EmoticonPacket>(*this, "EmoticonResponse", json)) OnEmoticon(*p);
}

void SkylatchPresenter::UseSlotRelay(const std::string& json) {
  if (auto p = Decode<UseSlotPacket>(*this, "UseSlotRelay", json)) OnUseSlot(*p);
  Complete<UseSlotPacket>();
}

void SkylatchPresenter::RemoveRunnerSlotResponse(const std::string& json) {
  if (auto p = Decode<RemoveRunnerSlotPacket>(*this, "RemoveRunnerSlotResponse", json)) OnRemoveRunnerSlot(*p);
}

void SkylatchPresenter::MiniGameCard(const std::string& json) {
  if (auto p = Decode<MiniGamePacket>(*this, "MiniGameCard", json)) OnMiniGame(*p);
}

void SkylatchPresenter::ReverseSpawnResponse(const std::string& json) {
  if (auto p = Decode<ReverseSpawnPacket>(*this, "ReverseSpawnResponse", json)) OnReverseSpawn(*p);
}

void SkylatchPresenter::PlayRunResponse(const std::string& json) {
  if (auto p = Decode<PlayRunPacket>(*this, "PlayRunResponse", json)) PlayRunRelay(*p);
  Complete<PlayRunPacket>();
}

// ---- packet forms ----

void SkylatchPresenter::OnPing(const PingPacket&) {
  if (mainGame) mainGame->InitTick();
}

void SkylatchPresenter::CountPing(const PingPacket& p) {
  NetworkRelayManager* relay = Relay();
  if (!relay) return;
  relay->pingCount.SetValue(relay->pingCount.Value() + 1);
  if (p.racesType != LocalRaces()) relay->pingCount.SetValue(0);
}

void SkylatchPresenter::OnUseCard(const UseCardPacket& p) {
  SkylatchMain* main = mainGame.get();
  if (!main) return;
  const CardData* card = main->Charts().GetCardData(p.cardId);
  if (!card) {
    Debugb::Warn("[match] play of an unknown card " + std::to_string(p.cardId) + " dropped");
    return;
  }
  if (p.racesType != RacesType::Runner && p.racesType != RacesType::Demon) return;
  int64_t touched = p.itemId;
  if (card->used == UsedState::TUTORIAL && card->cardCategory == CardCategory::Potion)
    for (const auto& slot : main->RunnerSlot().GetAllElementSlot())
      if (slot && slot->IsSetCard()) {
        touched = slot->InstantId;
        break;
      }
  InGameUIPresenter* hud = ingameUI_.Get();
  HandPresenter* hand = hud ? hud->Hand() : nullptr;
  const bool own = p.racesType == LocalRaces();
  if (own && hand) hand->UseCardAnimation(p.cardId);

  engine::Weak<SkylatchPresenter> self(this);
  const int64_t instantId = p.instantId, cardId = p.cardId;
  const int line = p.lineIndex, slot = p.lineSlotIndex;
  const RacesType sender = p.racesType;
  auto endAction = [self, sender, own, instantId, cardId, touched, line, slot] {
    SkylatchPresenter* pr = self.Get();
    if (!pr || !pr->mainGame) return;
    PlayerModel& side = sender == RacesType::Runner ? static_cast<PlayerModel&>(pr->mainGame->Runner())
                                                    : static_cast<PlayerModel&>(pr->mainGame->Demon());
    if (MatchGuideLink* guide = pr->MatchGuide()) {
      const CardData* played = pr->mainGame->Charts().GetCardData(cardId);
      if (sender == RacesType::Runner)
        guide->ActionUseCardRunner(played);
      else
        guide->ActionUseCardDemon(played);
    }
    side.UseCard(instantId, cardId, touched, line, slot);
    if (own)
      rx::Timer(1.0, pr).Subscribe([self](int64_t) {
        SkylatchPresenter* q = self.Get();
        InGameUIPresenter* h = q ? q->IngameUI() : nullptr;
        if (h && h->Hand()) h->Hand()->ShowDisableCardPick(false);
      });
  };
  auto useAction = [self, cardId, line, slot, touched, endAction] {
    SkylatchPresenter* pr = self.Get();
    InGameUIPresenter* h = pr ? pr->IngameUI() : nullptr;
    if (h && h->Hand()) h->Hand()->UseCard(cardId, line, slot, touched, endAction);
    else endAction();
  };
  if (MetaDataManager::IsBattleFieldUnitCard(*card)) {
    useAction();
    return;
  }
  std::function<void()> update;
  if (sender == RacesType::Runner && LocalRaces() == RacesType::Runner)
    update = [self, cardId] {
      SkylatchPresenter* pr = self.Get();
      InGameUIPresenter* h = pr ? pr->IngameUI() : nullptr;
      if (auto* runnerHand = h ? dynamic_cast<RunnerHandPresenter*>(h->Hand()) : nullptr) runnerHand->UpdateCard(cardId);
    };
  main->ActionCard().AddActionCard(sender, cardId, CardActionType::UseCardAction, line, slot, touched, useAction, update);
}

void SkylatchPresenter::OnUseSkill(const UseSkillPacket& p) {
  if (mainGame) mainGame->Skill().NetUseSkill(p.skillInstanceID, p.slotIndex, p.lineIndex, p.result == 1, p.amount);
}

void SkylatchPresenter::OnPassCreature(const PassCreaturePacket& p) {
  if (mainGame && p.isPass == 1) mainGame->SetStateRun(StateRun::NotActivePassFirewall);
}

void SkylatchPresenter::OnBattlePass(const BattlePassPacket& p) {
  SkylatchMain* main = mainGame.get();
  if (!main) return;
  if (LocalRaces() == RacesType::Demon) {
    PlayerData& runner = main->GetPlayerData(RacesType::Runner);
    runner.SyncCredit(p.runnerMp);
    runner.SyncAP(p.runnerSp);
  }
  const MatchCharts& charts = main->Charts();
  InGameMsgModel& msg = main->Message();
  const bool passed = p.passResult == 1;
  if (p.isCreature == 0) {
    if (passed) {
      if (FieldLineData* line = main->BattleField().GetLine(-1)) line->EndAccessSlot();
      if (p.isSkill == 1)
        msg.ShowRunMsg(charts.Text("MSG_SKILL_PASSBY2"), charts.Text("MSG_SKILL_PASSBY2"), RacesType::Runner);
    }
    main->SetStateRun(passed ? StateRun::PassServer : StateRun::AccessServer);
    return;
  }
  main->SetStateRun(passed ? StateRun::PassFirewall : StateRun::BattleFirewall);
  if (!passed) return;
  if (p.isSkill == 1)
    msg.ShowRunMsg(charts.Text("MSG_SKILL_PASSBY"), charts.Text("MSG_SKILL_PASSBY"), RacesType::Runner);
  else
    msg.ShowRunMsg(charts.Text("MSG_PASSBY_RUNNER"), charts.Text("MSG_PASSBY_DEMON"), RacesType::Runner);
}

void SkylatchPresenter::OnEmoticon(const EmoticonPacket& p) {
  if (p.racesType == LocalRaces()) return;  // the own balloon is the board's
  InGameUIPresenter* hud = ingameUI_.Get();
  if (InGameUITopView* top = hud ? hud->TopView.Get() : nullptr)
    top->NetShowOtherEmoticon(p.emoticonPath.value_or(""), p.choiceIndex).Forget();
}

void SkylatchPresenter::OnUseSlot(const UseSlotPacket& p) {
  if (p.racesType != RacesType::Demon || !mainGame) return;
  FieldPresenter* field = field_.Get();
  FieldView* view = field ? field->GetFieldView() : nullptr;
  SlotData* slot = view ? view->GetFieldSlotData(p.instantId, p.stageIndex, p.lineIndex) : nullptr;
  if (auto* object = dynamic_cast<CreatureSlotData*>(slot)) mainGame->Demon().UseFieldObject(p.actionSlotType, object);
}

void SkylatchPresenter::OnRemoveRunnerSlot(const RemoveRunnerSlotPacket& p) {
  if (mainGame) mainGame->RunnerSlot().NetDestroySlot(p.crashSkills.Items());
}

void SkylatchPresenter::OnMiniGame(const MiniGamePacket& p) {
  InGameUIPresenter* hud = ingameUI_.Get();
  if (!hud) return;
  if (p.result != 0) hud->MiniGameShowResult(p);
  else hud->MiniGamePick(p.racesType, p.path.value_or(""));
}

void SkylatchPresenter::OnReverseSpawn(const ReverseSpawnPacket& p) {
  if (mainGame) mainGame->BattleField().NetCreatureReverseSpawn(p.lineIndex, p.stageIndex);
}
