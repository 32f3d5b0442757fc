// The match presenter's receivers: one per call name. The text forms decode the packet (a text
// that does not decode is dropped) and run the stored completion for their kind; the packet forms
// are what the relay link calls with packets it has already checked.
#include "client/data/debugb.h"
#include "client/data/pref.h"
#include "client/match/flow/skylatch_presenter.h"
#include "client/match/hud/in_game_ui_presenter.h"
#include "client/match/hud/in_game_ui_top_view.h"
#include "client/net/relay/network_relay_manager.h"
#include "client/net/relay/network_relay_util.h"
#include "client/rules/match_receivers.h"
#include "client/rules/skylatch_main.h"

namespace {

// Returns the packet a call's text decodes to, or none after logging the call name and the
// decoder's error, so a caller only has to test the result before applying it. The defaults handed
// to the decoder carry this client's own side, which is why the presenter is passed in.
template <class T>
std::optional<T> Decode(const SkylatchPresenter& p, const std::string& callName, const std::string& json) {
  RelayPacket defaults;
  defaults.racesType = p.LocalRaces();
  std::string error;
  auto packet = NetworkRelayUtil::GetPacket<T>(json, defaults, &error);
  if (!packet) Debugb::Warn("[match] " + callName + " dropped: " + error);
  return packet;
}

// Runs and removes the completion the relay manager keeps for this packet type; without a manager
// there is nothing to run. Text forms call it last, after the packet has been handed on, and they
// call it for a dropped text too, so a bad packet does not leave its completion stored.
template <class T>
void Complete() {
  if (NetworkRelayManager* relay = NetworkRelayManager::Instance()) relay->ResponseInvokeAndRemove<T>();
}

template <class T>
SkylatchPresenter::Receiver WithPacket(const char* name, void (SkylatchPresenter::*fn)(const std::string&)) {
  (void)name;
  // The lambda keeps only the member pointer and gets the presenter at call time, so one table can
  // serve whichever presenter is alive. A missing argument is not the same as an empty one: an
  // empty string still goes on to the receiver, whose decode decides.
  return [fn](SkylatchPresenter& p, const std::optional<std::string>& arg) {
    if (!arg) {
      Debugb::Warn("[match] a call without its packet dropped");
      return;
    }
    (p.*fn)(*arg);
  };
}

// The reverse of WithPacket: a bare call must arrive without an argument, and even an empty string
// counts as one, so CloseInGame sent with an empty text is dropped and the match goes on.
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
  // Built on the first call and kept for the rest of the program, so the returned reference stays
  // valid. A call finds its receiver by the exact, case-sensitive name, so renaming a key cuts off
  // every sender still using the old one.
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

// Only the card, skill, slot and run calls finish a stored completion; this one ends once its
// packet is applied.
void SkylatchPresenter::PassCreatureResponse(const std::string& json) {
  if (auto p = Decode<PassCreaturePacket>(*this, "PassCreatureResponse", json)) OnPassCreature(*p);
}

void SkylatchPresenter::BattlePassResponse(const std::string& json) {
  if (auto p = Decode<BattlePassPacket>(*this, "BattlePassResponse", json)) OnBattlePass(*p);
}

// The decode serves only as a check: the packet's fields are not used, but a text that does not
// decode must not end the skill.
void SkylatchPresenter::EndSkillResponse(const std::string& json) {
  if (Decode<EndSkillPacket>(*this, "EndSkillResponse", json)) OnEndSkill();
}

void SkylatchPresenter::EmoticonResponse(const std::string& json) {
  // The setting is read on each call and counts as allowed when it was never saved (default 1). At
  // 0 the call stops before decoding, so a muted emoticon leaves no warning in the log either.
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
  // Pings of both sides reach InitTick; the sender's side matters only in CountPing. A ping that
  // comes before the rules model exists is ignored.
  if (mainGame) mainGame->InitTick();
}

void SkylatchPresenter::CountPing(const PingPacket& p) {
  NetworkRelayManager* relay = Relay();
  if (!relay) return;
  // The count is the number of own pings since the opponent's last one: three own pings take it
  // from 0 to 3, and the opponent's next ping raises it to 4 and then sets it to 0, in two
  // separate writes.
  relay->pingCount.SetValue(relay->pingCount.Value() + 1);
  if (p.racesType != LocalRaces()) relay->pingCount.SetValue(0);
}

void SkylatchPresenter::OnUseCard(const UseCardPacket& p) {
  // While the rules receivers do not exist a packet is dropped silently, not queued for later. The
  // other packet forms that go to receivers_ keep the same rule.
  if (receivers_) receivers_->OnUseCard(p);
}

void SkylatchPresenter::OnUseSkill(const UseSkillPacket& p) {
  if (receivers_) receivers_->OnUseSkill(p);
}

void SkylatchPresenter::OnPassCreature(const PassCreaturePacket& p) {
  if (receivers_) receivers_->OnPassCreature(p);
}

void SkylatchPresenter::OnBattlePass(const BattlePassPacket& p) {
  if (receivers_) receivers_->OnBattlePass(p);
}

void SkylatchPresenter::OnEndSkill() {
  if (receivers_) receivers_->OnEndSkill();
}

void SkylatchPresenter::OnEmoticon(const EmoticonPacket& p) {
  if (p.racesType == LocalRaces()) return;  // the own balloon is the board's
  InGameUIPresenter* hud = ingameUI_.Get();
  // Forget lets the balloon's task run on without this call waiting for it. A missing HUD or top
  // view skips it, and a packet without a path passes an empty one.
  if (InGameUITopView* top = hud ? hud->TopView.Get() : nullptr)
    top->NetShowOtherEmoticon(p.emoticonPath.value_or(""), p.choiceIndex).Forget();
}

void SkylatchPresenter::OnUseSlot(const UseSlotPacket& p) {
  if (receivers_) receivers_->OnUseSlot(p);
}

void SkylatchPresenter::OnRemoveRunnerSlot(const RemoveRunnerSlotPacket& p) {
  if (receivers_) receivers_->OnRemoveRunnerSlot(p);
}

void SkylatchPresenter::OnMiniGame(const MiniGamePacket& p) {
  InGameUIPresenter* hud = ingameUI_.Get();
  if (!hud) return;
  // One packet type carries both steps of the mini game. Result 0 is a pick, and only its side and
  // path go to the HUD; any other value, say 2, is an outcome and the whole packet is handed over.
  if (p.result != 0) hud->MiniGameShowResult(p);
  else hud->MiniGamePick(p.racesType, p.path.value_or(""));
}

void SkylatchPresenter::OnReverseSpawn(const ReverseSpawnPacket& p) {
  if (receivers_) receivers_->OnReverseSpawn(p);
}
