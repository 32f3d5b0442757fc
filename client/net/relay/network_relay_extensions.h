#pragma once
// The matchmaking properties of a relay player, each set with its own property update. A
// getter gives 0 (or the enumeration's 0) when the property is missing or of another kind.
#include <cstdint>
#include <string>

#include "client/net/relay/state_match_type.h"
#include "client/data/enums.h"
#include "platform/relay/client.h"

namespace NetworkRelayExtensions {

inline constexpr const char* kRaces = "races";
inline constexpr const char* kCharacterId = "character_ID";
inline constexpr const char* kRatingScore = "rating_score";
inline constexpr const char* kPlayerReady = "IsPlayerReady";
inline constexpr const char* kScore = "score";
inline constexpr const char* kIngameLoad = "ingame_load";

bool SetData(relay::Client& client, const std::string& key, relay::PropertyValue value);
const relay::PropertyValue* GetData(const relay::Player& player, const std::string& key);

void SetRaces(relay::Client& client, RacesType races);
RacesType GetInfluence(const relay::Player& player);
void SetCharacterID(relay::Client& client, int64_t id);
int64_t GetCharacterID(const relay::Player& player);
void SetRatingScore(relay::Client& client, int32_t score);
int32_t GetRatingScore(const relay::Player& player);
void SetIngameLoad(relay::Client& client, PlayerLoadType load);
PlayerLoadType GetIngameLoad(const relay::Player& player);
void SetScore(relay::Client& client, int32_t score);
// Missing or not a bool: false.
bool GetReady(const relay::Player& player);

}  // namespace NetworkRelayExtensions
