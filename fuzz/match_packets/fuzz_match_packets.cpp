// The match packets an opponent sends, as the receiver reads them: the first byte picks the
// packet kind, the rest is the call's argument. A text gives a packet or none; a packet gives
// a refusal or passes the receiver's checks, and written again it reads back to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "client/net/relay/network_relay_util.h"
#include "client/net/relay/packet_checks.h"
#include "platform/log/log.h"

namespace {

const std::map<int64_t, CardData>& Cards() {
  static const std::map<int64_t, CardData> cards = [] {
    std::map<int64_t, CardData> m;
    for (int64_t id : {21000101, 21000102, 22000101, 22000102, 23000101}) m[id].num = id;
    return m;
  }();
  return cards;
}

template <class T>
void Read(std::string_view text, RacesType sender) {
  RelayPacket defaults;
  defaults.tick = 1234;
  defaults.racesType = RacesType::Runner;
  auto packet = NetworkRelayUtil::GetPacket<T>(text, defaults);
  if (!packet) return;
  PacketCheckContext c;
  c.senderRaces = sender;
  c.findCard = [](int64_t id) -> const CardData* {
    auto it = Cards().find(id);
    return it == Cards().end() ? nullptr : &it->second;
  };
  c.skillSide = [](int64_t id) -> std::optional<RacesType> {
    if (id % 3 == 0) return std::nullopt;
    return id % 3 == 1 ? RacesType::Runner : RacesType::Demon;
  };
  (void)PacketChecks::Check(*packet, c);
  // What the receiver read is what a sender writes: once written, the text is stable.
  const std::string once = NetworkRelayUtil::ToJSon(*packet);
  auto again = NetworkRelayUtil::GetPacket<T>(once, defaults);
  if (!again || NetworkRelayUtil::ToJSon(*again) != once) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (slog::SetLevel(slog::Level::Off), true);
  (void)quiet;
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const RacesType sender = (data[0] & 0x80) ? RacesType::Demon : RacesType::Runner;
  switch (data[0] % 13) {
    case 0: Read<InitInGamePacket>(text, sender); break;
    case 1: Read<UseCardPacket>(text, sender); break;
    case 2: Read<UseSlotPacket>(text, sender); break;
    case 3: Read<UseSkillPacket>(text, sender); break;
    case 4: Read<EndSkillPacket>(text, sender); break;
    case 5: Read<EmoticonPacket>(text, sender); break;
    case 6: Read<RemoveRunnerSlotPacket>(text, sender); break;
    case 7: Read<MiniGamePacket>(text, sender); break;
    case 8: Read<ReverseSpawnPacket>(text, sender); break;
    case 9: Read<PlayRunPacket>(text, sender); break;
    case 10: Read<PassCreaturePacket>(text, sender); break;
    case 11: Read<BattlePassPacket>(text, sender); break;
    default: Read<PingPacket>(text, sender); break;
  }
  return 0;
}
