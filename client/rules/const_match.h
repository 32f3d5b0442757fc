#pragma once
// The match rules' part of Const (see client/data/const.h): the board's fixed numbers, the
// clock ticks, the rewards and rank scores, the play ids and the game-time delay. Defined in
// the rules library because the play ids and the delay read the engine's clock.
#include <cstdint>
#include <string>
#include <string_view>

namespace task {
template <class T>
class Task;
class CancellationToken;
}  // namespace task

namespace Const {

inline constexpr int64_t TICK = 10000;         // clock ticks (100 ns) per millisecond
inline constexpr int64_t TICK_SEC = 10000000;  // clock ticks per second
inline constexpr int64_t SEC = 1000;           // milliseconds per second

inline constexpr int MAX_BATTLEFIELD_LINE = 5;
inline constexpr int MAX_FIREWALL = 3;
inline constexpr int MAX_ELEMENT_SLOT = 4;
inline constexpr int MAX_RUNNER_SLOT = 3;
inline constexpr int MAX_KEEP_SAME_TYPE_SPAWN_COUNT = 2;
inline constexpr int RUNNER_NEXT_CARD_INDEX = 4;
inline constexpr int MAX_RESULT_REWARD_COUNT = 4;
inline constexpr int MAX_HELPER_LINE = 4;
inline constexpr int RUNNER_MIN_CARD_COUNT = 8;
inline constexpr int MAX_DEVIL_EQUIP_COUNT = 12;
inline constexpr int MAX_RUNNER_EQUIP_COUNT = 12;

// Seconds.
inline constexpr float RUN_MSG_TIMER = 1.3f;
inline constexpr float DIALOGUE_TIMER = 2.5f;
inline constexpr float AVATAR_FAIL_WAIT_TIME = 4.0f;

inline constexpr int diffLevelBonus[12] = {6, 7, 8, 10, 12, 14, 17, 20, 24, 29, 35, 42};
inline constexpr int NormalWinCoinReward[4] = {10, 25, 63, 158};
inline constexpr int CoreWinCoinReward[4] = {15, 38, 95, 238};
inline constexpr int NormalWinExpReward[4] = {25, 38, 57, 86};
inline constexpr int CoreWinExpReward[4] = {36, 54, 81, 122};

// Milliseconds to clock ticks; a timer advanced by `tick` that stops at `max`.
constexpr int64_t GetUnityTick(int64_t ms) { return ms * TICK; }
constexpr int64_t UpdateTick(int64_t prevTick, int64_t tick, int64_t max) {
  return prevTick + tick < max ? prevTick + tick : max;
}
// Id of a card play (and of a reward package): the local wall-clock milliseconds times ten
// plus the side (0 none, 1 Runner, 2 Demon). Strictly increasing within this client, so two
// plays in one millisecond differ, and the last digit keeps the two sides' ids apart.
int64_t GetInstantId(int side = 0);
inline int64_t GetInstanceId(int64_t identifier) { return GetInstantId() + identifier; }
// Completes after `sec` seconds of game time; a cancelled token fails it with
// task::OperationCanceled (also when cancelled as the time runs out).
task::Task<void> Delay(double sec, const task::CancellationToken& cancellationToken);

// Rank-score change of one match.
int CalculateScore(bool isWin, int myLevel, int opponentLevel);
double ExpectationToWin(double playerOneRating, double playerTwoRating);
// Experience or coins of a win by account level band ((level - 1) / 10, capped at 3).
int GetExpRewardFromAccountLevel(int accountLevel, bool isCoreWin, bool isExp);

// "0".."99" of a number clamped to 0..99, from prebuilt tables (no formatting at use).
const std::string& STR_DIGIT_00(int num);
const std::string& STR_DIGIT_00(float num);
inline const std::string& STR_DOWNLOAD(int num) { return STR_DIGIT_00(num); }
std::string STR_CREDIT_00(int num);  // the same text followed by "c"
std::string RemoveEnterEscape(std::string_view text);

}  // namespace Const
