// A headless test client for the networked match: matchmaking and the in-match link over a
// real relay, with the rules model played through the link on a scripted turn order. It
// prints one line per step ("MATCHED", "ANNOUNCED", "STARTED", "PACKET n <call> <digest>",
// "WINNER <side> <cause>") for the e2e test to compare. Time runs ten times faster than the
// wall clock, so the ping watchdog's 15 s take 1.5 s.
//   relay_match_driver --relay 127.0.0.1:PORT --app-id ID --side runner|demon --nick NAME
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "client/net/relay/match_link.h"
#include "client/net/relay/network_relay_manager.h"
#include "client/net/relay/relay_match_sends.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_manager.h"
#include "platform/log/log.h"
#include "platform/prefs/paths.h"
#include "tests/support/match_digest.h"
#include "tests/support/match_harness.h"

namespace {

// The harness is made before the relay manager exists; its calls are forwarded once it does.
struct ForwardRelay final : MatchRelay {
  // Stays null until main sets it, and the overrides call through it unchecked, so the harness
  // must send nothing before that point.
  MatchRelay* to = nullptr;
  void UseCard(const UseCardPacket& p, std::function<void()> a) override { to->UseCard(p, std::move(a)); }
  void UseSlot(RacesType s, ActionSlotType t, const CreatureSlotData& o, std::function<void()> a) override {
    to->UseSlot(s, t, o, std::move(a));
  }
  void PlayRun(const PlayRunPacket& p, std::function<void()> a) override { to->PlayRun(p, std::move(a)); }
  void PassCreatureNotActive() override { to->PassCreatureNotActive(); }
  void BattlePass(int a, int b, int c, int d, int e) override { to->BattlePass(a, b, c, d, e); }
  void RemoveRunnerSlot(const std::vector<int64_t>& ids) override { to->RemoveRunnerSlot(ids); }
  void UseSkill(const UseSkillPacket& p, std::function<void()> a) override { to->UseSkill(p, std::move(a)); }
  void EndSkill(const EndSkillPacket& p) override { to->EndSkill(p); }
};

// The flush matters because the reader waits on a pipe, where stdout is block-buffered: without it
// a line could sit unseen, or be lost when the process is killed.
void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

const char* SideName(RacesType r) { return r == RacesType::Runner ? "Runner" : r == RacesType::Demon ? "Demon" : "None"; }

}  // namespace

int main(int argc, char** argv) {
  std::string relayAddress, appId, nick = "player";
  RacesType side = RacesType::Runner;
  // Arguments are read as key and value pairs. A last key with no value is dropped, unknown keys
  // are ignored, and a side other than "demon" means Runner.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i], value = argv[i + 1];
    if (key == "--relay") relayAddress = value;
    else if (key == "--app-id") appId = value;
    else if (key == "--side") side = value == "demon" ? RacesType::Demon : RacesType::Runner;
    else if (key == "--nick") nick = value;
  }
  // The last colon splits host from port: in "relay:7000" it is at index 5, so the host is
  // characters 0 to 4 and the port is read from index 6.
  const size_t colon = relayAddress.rfind(':');
  if (colon == std::string::npos || appId.empty()) {
    std::fprintf(stderr, "usage: relay_match_driver --relay host:port --app-id ID --side runner|demon --nick NAME\n");
    return 2;
  }
  slog::SetLevel(slog::Level::Warn);
  // The process id in the name keeps the data of two drivers running at once apart.
  const auto data = std::filesystem::temp_directory_path() / ("relay_match_driver_" + std::to_string(::getpid()));
  prefs::SetDataRoot(data);

  // Declared before the harness, which holds its address, so that it is destroyed after it.
  ForwardRelay forward;
  MatchHarness h(1.0 / 60.0, false, &forward);
  HarnessEnv& env = h.Env();
  env.localRaces = side;
  env.solo = false;
  env.matching = true;
  engine::SceneManager::Get().Register("SceneIngame", [] { engine::GameObject::Create("SceneIngame"); });

  NetworkRelayManager::endpoint = {relayAddress.substr(0, colon),
                                   static_cast<uint16_t>(std::stoi(relayAddress.substr(colon + 1))), appId};
  engine::GameObject* holder = engine::GameObject::Create("relay");
  // The relay component has to outlive the change to SceneIngame that LoadGame makes below, since
  // the link and the sends both refer to it.
  holder->SetSurvivesSceneLoad(true);
  auto* relay = holder->AddComponent<NetworkRelayManager>();
  RelayIdentity me;
  me.nickname = nick;
  me.races = side;
  me.character.num = side == RacesType::Runner ? 10100101 : 10200101;
  me.character.races = side;
  me.character.spriteName = side == RacesType::Runner ? "ellie" : "rian";
  me.level = 3;
  relay->identity = [me] { return me; };
  relay->Init();
  RelayMatchSends sends(*relay);
  forward.to = &sends;

  int packets = 0;
  bool loaded = false, started = false, over = false;
  // The count goes up before it is printed, so packets are numbered from 1. The script reads the
  // same count to tell whose turn it is.
  auto digest = [&](const char* call) {
    Say("PACKET " + std::to_string(++packets) + " " + call + " " + MatchDigest(h.Main()));
  };
  MatchLink::Handlers handlers;
  // May run more than once per match. Each call is printed, so repeats show in the output, but
  // only the first starts the model and reports it loaded.
  handlers.initInGame = [&](const InitInGamePacket& p) {
    Say("ANNOUNCED " + *p.nickName + " " + SideName(p.characterData->races));
    if (loaded) return;
    loaded = true;
    h.Start();
    relay->LoadedIngame();
  };
  handlers.startInGame = [&](int64_t) {
    started = true;
    Say("STARTED");
  };
  // In this and the other packet handlers the receiver runs first, so the digest shows the model
  // with the packet already applied. A side's own plays are counted here too, which keeps both
  // counts equal.
  handlers.useCard = [&](const UseCardPacket& p) {
    env.receivers.useCard(p);
    digest("UseCardResponse");
  };
  handlers.useSlot = [&](const UseSlotPacket& p) {
    env.receivers.useSlot(p);
    digest("UseSlotRelay");
  };
  handlers.playRun = [&](const PlayRunPacket& p) {
    env.receivers.playRun(p);
    digest("PlayRunResponse");
  };
  handlers.useSkill = [&](const UseSkillPacket& p) {
    env.receivers.useSkill(p);
    digest("UseSkillResponse");
  };
  handlers.endSkill = [&](const EndSkillPacket& p) {
    env.receivers.endSkill(p);
    digest("EndSkillResponse");
  };
  handlers.passCreature = [&](const PassCreaturePacket& p) {
    env.receivers.passCreature(p);
    digest("PassCreatureResponse");
  };
  handlers.battlePass = [&](const BattlePassPacket& p) {
    env.receivers.battlePass(p);
    digest("BattlePassResponse");
  };
  handlers.removeRunnerSlot = [&](const RemoveRunnerSlotPacket& p) {
    env.receivers.removeRunnerSlot(p);
    digest("RemoveRunnerSlotResponse");
  };
  // Only the first verdict counts. Setting over ends the main loop and makes the exit code 0.
  handlers.netVictory = [&](RacesType winner) {
    if (over) return;
    over = true;
    relay->IsGameEnd = true;
    const char* cause = relay->LastGameOutCause() == GameOutCause::Watchdog ? "watchdog" : "victory-call";
    Say(std::string("WINNER ") + SideName(winner) + " " + cause);
  };
  handlers.errorExit = [&](const std::string& m) { Say("ERROR " + m); };
  handlers.findCard = [&](int64_t id) { return env.GetCardData(id); };
  // The records are static so that the returned pointers stay valid after the call. Their numbers
  // must match those given to me.character above; any other id yields null.
  handlers.findCharacter = [](int64_t id) -> const CharacterData* {
    static CharacterData runner, demon;
    runner.num = 10100101;
    runner.races = RacesType::Runner;
    runner.spriteName = "ellie";
    demon.num = 10200101;
    demon.races = RacesType::Demon;
    demon.spriteName = "rian";
    return id == runner.num ? &runner : id == demon.num ? &demon : nullptr;
  };
  std::unique_ptr<MatchLink> link;

  relay->Matching(nick, side, me.character.num, nullptr);
  bool matched = false, inScene = false;
  int scriptStep = 0;
  double waited = 0;
  // The turn order: each side acts only after the packets before its turn arrived.
  auto script = [&] {
    using namespace harness_cards;
    // Demon acts at 0 packets, Runner at 1, Demon at 2, and Runner starts the run at 3. The count
    // stays the same for some frames until a play comes back as a packet, so scriptStep is what
    // stops the same play from being made again each frame.
    const bool demon = side == RacesType::Demon;
    if (scriptStep == 0 && demon && packets == 0) {
      h.Main().Demon().ActionUseCard(kCore, 0, -1);
      ++scriptStep;
    } else if (scriptStep == 0 && !demon && packets == 1) {
      h.Main().Runner().ActionUseCard(kFire, -1, -1);
      ++scriptStep;
    } else if (scriptStep == 1 && demon && packets == 2) {
      h.Main().Demon().ActionUseCard(kWaterWall, 1, -1);
      ++scriptStep;
    } else if (scriptStep == 1 && !demon && packets == 3) {
      h.Main().Runner().ActionStartRun(2);
      ++scriptStep;
    } else if (scriptStep == 2 && packets >= 4 && waited > 8 && h.Main().GetStateRun() == StateRun::None) {
      // The run is over here: its follow-ups (the Runner's client sends them) have all come.
      ++scriptStep;
      // Printed once, as scriptStep then becomes 3. The process keeps running afterwards, so the
      // link stays up until a winner is named.
      Say("SCRIPT DONE " + std::to_string(packets) + " " + MatchDigest(h.Main()));
    }
  };

  // An upper bound for a match that never ends: 36000 frames of at least 10 ms are 360 s or more
  // of wall time, after which the exit code is 1.
  for (int frame = 0; frame < 60 * 600; ++frame) {
    h.Step(6);  // 0.1 s of match time per 10 ms of wall time
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!matched && relay->State() == StateMatchType::SuccessMatching) {
      matched = true;
      Say("MATCHED");
      relay->IsMatching = true;
      relay->LoadGame("SceneIngame");
    }
    // The link is built once the room names the match scene, and before InitIngame, so the
    // handlers are in place for the announcements that follow.
    if (matched && !inScene && relay->Client()->CurrentRoom() && relay->Client()->CurrentRoom()->scene == "SceneIngame") {
      inScene = true;
      link = std::make_unique<MatchLink>(*relay, handlers);
      relay->InitIngame(nullptr);
    }
    if (started && !over) {
      // Counts match time from this side's second action: passing 8 takes about 80 frames, or 0.8
      // s of wall time.
      if (scriptStep >= 2) waited += 0.1;
      script();
    }
    if (over) break;
  }
  // Dropped while the relay and the locals its handlers capture still exist.
  link.reset();
  std::filesystem::remove_all(data);
  return over ? 0 : 1;
}
