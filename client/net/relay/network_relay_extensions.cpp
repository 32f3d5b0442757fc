/*
 * Reads and writes typed matchmaking values in a relay player's property table. Setters go through
 * SetData and change the local player; typed getters share one template that works for whichever
 * player is passed. Enumerations are stored as int32_t, so a setter and its getter must agree on
 * that width.
 */
#include "client/net/relay/network_relay_extensions.h"

#include <variant>

namespace NetworkRelayExtensions {

namespace {
template <class T>
T Get(const relay::Player& player, const char* key) {
  const relay::PropertyValue* v = player.Find(key);
  if (!v) return T{};
  // get_if matches the exact stored type and converts nothing: a score stored as int64_t would
  // read back as 0 through Get<int32_t>. Keep the setter's argument type equal to the getter's.
  if (const T* t = std::get_if<T>(v)) return *t;
  return T{};
}
}  // namespace

bool SetData(relay::Client& client, const std::string& key, relay::PropertyValue value) {
  return client.SetLocalProperty(key, std::move(value));
}
const relay::PropertyValue* GetData(const relay::Player& player, const std::string& key) { return player.Find(key); }

void SetRaces(relay::Client& client, RacesType races) { SetData(client, kRaces, static_cast<int32_t>(races)); }
RacesType GetInfluence(const relay::Player& player) { return static_cast<RacesType>(Get<int32_t>(player, kRaces)); }
void SetCharacterID(relay::Client& client, int64_t id) { SetData(client, kCharacterId, id); }
int64_t GetCharacterID(const relay::Player& player) { return Get<int64_t>(player, kCharacterId); }
void SetRatingScore(relay::Client& client, int32_t score) { SetData(client, kRatingScore, score); }
int32_t GetRatingScore(const relay::Player& player) { return Get<int32_t>(player, kRatingScore); }
void SetIngameLoad(relay::Client& client, PlayerLoadType load) { SetData(client, kIngameLoad, static_cast<int32_t>(load)); }
PlayerLoadType GetIngameLoad(const relay::Player& player) {
  return static_cast<PlayerLoadType>(Get<int32_t>(player, kIngameLoad));
}
void SetScore(relay::Client& client, int32_t score) { SetData(client, kScore, score); }
bool GetReady(const relay::Player& player) { return Get<bool>(player, kPlayerReady); }

}  // namespace NetworkRelayExtensions
