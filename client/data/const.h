#pragma once
// The game's fixed numbers, keys and small helpers. Tunable numbers are not here: they come
// from the configuration chart when they are used. One class, defined by layer: the parts
// below need only the data layer; the match helpers live with the rules model and the scene
// switch and the screen helpers with the framework, so a caller links the layer of the part
// it uses.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/data/enums.h"

namespace engine::anim {
class Animator;
}
namespace engine {
class Component;
class GameObject;
struct Rect;
struct Vec2;
struct Vec3;
}  // namespace engine
namespace task {
template <class T>
class Task;
class CancellationToken;
}  // namespace task

class Const {
 public:
  using SystemTime = std::chrono::system_clock::time_point;

  // Files and chart keys.
  static constexpr std::string_view PATCH_PATH = "patchdata.csv";
  static constexpr std::string_view LOBBY_SHEET = "UI/Lobby/Images/lobby_sheet.png";
  static constexpr std::string_view INGAME_SHEET = "UI/Ingame/ingame_sheet.png";
  static constexpr std::string_view EMOTION_SHEET = "UI/Ingame/emotion_{0}_sheet.png";  // {0}: sprite name
  static constexpr std::string_view FIELD_MODEL_PATH = "InGame/FieldObject/";
  static constexpr std::string_view EMOTICON_PATH = "{0}_{1}_{2}";
  static constexpr std::string_view STR_CARD_LEVEL_MAX = "Max";
  static constexpr std::string_view LEVEL_EXP = "Card{0}Exp";
  static constexpr std::string_view LEVEL_GOLD = "Card{0}Gold";
  static constexpr std::string_view LEVEL_REWARD = "Card{0}Reward";
  static constexpr std::string_view CHARACTER_EXP = "CharacterExp";
  static constexpr std::string_view ACCOUNT_EXP = "AccountExp";

  // Device preference keys.
  static constexpr std::string_view PREF_LANGUAGE = "PREF_LANGUAGE";
  static constexpr std::string_view PREF_SOUND = "Sound";
  static constexpr std::string_view PREF_BGM = "BGM";
  static constexpr std::string_view PREF_GUIDE = "Guide";
  static constexpr std::string_view PREF_VIBE = "Vibe";
  static constexpr std::string_view PREF_NOTICE_NO_OPEN_TODAY = "PREF_NOTICE_NO_OPEN_TODAY";
  static constexpr std::string_view PREF_EMOTICON_ALLOW = "EMOTICON_ALLOW";
  static constexpr std::string_view PREF_MATCHING_STANDBY = "MATCHING_STANDBY";
  static constexpr std::string_view PREF_OPENING_STATUS = "OPENING_STATUS";
  static constexpr std::string_view PREF_DEMON_TUTORIAL_STATUS = "DEMON_TUTORIAL_STATUS";
  static constexpr std::string_view PREF_RUNNER_TUTORIAL_STATUS = "RUNNER_TUTORIAL_STATUS";
  static constexpr std::string_view PREF_TUTORIAL_STANDBY = "TUTORIAL_STANDBY";
  static constexpr std::string_view PREF_TUTORIAL_DECK = "TUTORIAL_DECK";

  static constexpr char TSV_SEPERATOR = '\t';
  static constexpr char CSV_SEPERATOR = ',';

  // Reference screen (portrait) and screen distances.
  static constexpr int SCREEN_WIDTH = 1080;
  static constexpr int SCREEN_HEIGHT = 1920;
  static constexpr float PIN_AUTO_SCROLL_CHANGE_DECK = 1690.0f;  // deck page scroll when a swap starts
  static constexpr int CLICK_DISTANCE = 30;  // a drag shorter than this is a click

  // Side colours of the match HUD.
  static constexpr std::string_view HOME_COLOR = "#31a4df";
  static constexpr std::string_view AWAY_COLOR = "#d43d4f";

  // Inline sprite tags of rich text.
  static constexpr std::string_view TEXT_SPRITE_DIA = "<sprite=0>";
  static constexpr std::string_view TEXT_SPRITE_CORE = "<sprite=1>";
  static constexpr std::string_view TEXT_SPRITE_COIN = "<sprite=7>";
  static constexpr std::string_view TEXT_SPRITE_LEGENDARY = "<sprite=10>";
  static constexpr std::string_view TEXT_SPRITE_EPIC = "<sprite=11>";
  static constexpr std::string_view TEXT_SPRITE_COMMON = "<sprite=12>";
  static constexpr std::string_view TEXT_SPRITE_RARE = "<sprite=13>";
  static constexpr std::string_view TEXT_SPRITE_CASH = "<sprite=15>";
  static constexpr std::string_view TEXT_SPRITE_EXCHANGE = "<sprite=17>";

  // Account, card and attendance limits.
  static constexpr int MAX_LEVEL = 99;
  static constexpr int MAX_CLASS_LEVEL = 7;
  static constexpr int MAX_CARD_LEVEL = 13;
  static constexpr int DAILY_CHECK_MAX_COUNT = 20;
  static constexpr int MAX_LOGIN_COUNT = 3;  // sign-in retries before the sign-in fails
  // Level of a newly owned card by grade.
  static constexpr int GRADE_COMMON_START_LEVEL = 1;
  static constexpr int GRADE_RARE_START_LEVEL = 3;
  static constexpr int GRADE_EPIC_START_LEVEL = 6;
  static constexpr int GRADE_LEGENDARY_START_LEVEL = 9;
  // Deck editor: the Demon page's index, slots after the first RUNNER_MIN_CARD_COUNT (8 + 4),
  // presets per character, cards of another theme, card cells at start, cards per row.
  static constexpr int DEVIL_FORCE = 0;
  static constexpr int RUNNER_MAX_CARD_COUNT = 4;
  static constexpr int MAX_PRESET_COUNT = 3;
  static constexpr int MAX_ANOTHER_THEMA_CARD_COUNT = 4;
  static constexpr int MAX_ALL_COMMON_DECK_COUNT = 15;
  static constexpr int MAX_ALL_THEMA_DECK_COUNT = 15;
  static constexpr int MAX_COLUMN_COUNT = 4;

  // Language numbers of the string table.
  static constexpr int LANG_KOREAN = 23;
  static constexpr int LANG_ENGLISH = 10;

  // The chart id of a card at a level: id + level x 1000.
  static int64_t GetLevelID(int64_t id, int level) { return id + static_cast<int64_t>(level) * 1000; }

  // Rolls. Random() is 0..100 inclusive; GambleResult(dice) succeeds when the roll is below dice.
  static int Random();
  static int RandomPick(int min, int max);  // min inclusive, max exclusive; min when equal
  static bool GambleResult(int dice);
  static void SeedRandom(uint32_t seed);  // tests: makes the rolls repeatable

  // "COMMON".."LEGENDARY" of the string table for the four grades; empty for any other
  // (defined in client/framework/const_ui.cpp).
  static std::string GetGrade(GradeType grade);
  // The grade's inline sprite tag; empty for any other value.
  static std::string_view GetGradeIcon(GradeType grade);
  // Up to 1024 the plain number; above it the size in MB with three decimals ("1.500 MB").
  static std::string GetMegaByte(int64_t size);
  // The data-folder path of "VersionInfo.txt" (defined in client/framework/const_ui.cpp).
  static std::string VERSION_PATH();

  // Each backslash + "n" becomes a line break.
  static std::string ConvertTextArea(std::string_view text);

  // Time stamps of backend records: "yyyy-MM-ddTHH:mm:ss.FFFZ" from a UTC time, with up to
  // three fraction digits, trailing zeros and a lone point left out.
  static std::string ToTimeStamp(SystemTime utc);
  // Reads that form (and a plain "yyyy-MM-dd HH:mm:ss"); a trailing "Z" or "+hh:mm" offset
  // is honoured, a stamp without one is taken as UTC.
  static std::optional<SystemTime> ParseTimeStamp(std::string_view text);
  // The UTC "now" used for new records. Defaults to the system clock; the framework points it
  // at the engine clock so tests step it.
  static SystemTime UtcNow();
  static void SetUtcNowSource(std::function<SystemTime()> source);

  // Whether the local calendar day after the last access has begun at `nowLocal` (a local
  // wall-clock reading). `localOffsetSeconds` turns the stored UTC stamp into local time.
  static bool IsOverDayFromLastAccessTime(SystemTime nowLocal, std::string_view lastAccessTime,
                                          int localOffsetSeconds = 0);

  // ---- Match rules: fixed numbers and helpers (defined in client/rules/const_match.cpp) ----
  static constexpr int64_t TICK = 10000;         // clock ticks (100 ns) per millisecond
  static constexpr int64_t TICK_SEC = 10000000;  // clock ticks per second
  static constexpr int64_t SEC = 1000;           // milliseconds per second

  static constexpr int MAX_BATTLEFIELD_LINE = 5;
  static constexpr int MAX_FIREWALL = 3;
  static constexpr int MAX_ELEMENT_SLOT = 4;
  static constexpr int MAX_RUNNER_SLOT = 3;
  static constexpr int MAX_KEEP_SAME_TYPE_SPAWN_COUNT = 2;
  static constexpr int RUNNER_NEXT_CARD_INDEX = 4;
  static constexpr int MAX_RESULT_REWARD_COUNT = 4;
  static constexpr int MAX_HELPER_LINE = 4;
  static constexpr int RUNNER_MIN_CARD_COUNT = 8;
  static constexpr int MAX_DEVIL_EQUIP_COUNT = 12;
  static constexpr int MAX_RUNNER_EQUIP_COUNT = 12;

  // Seconds.
  static constexpr float RUN_MSG_TIMER = 1.3f;
  static constexpr float DIALOGUE_TIMER = 2.5f;
  static constexpr float AVATAR_FAIL_WAIT_TIME = 4.0f;

  static constexpr int diffLevelBonus[12] = {6, 7, 8, 10, 12, 14, 17, 20, 24, 29, 35, 42};
  static constexpr int NormalWinCoinReward[4] = {10, 25, 63, 158};
  static constexpr int CoreWinCoinReward[4] = {15, 38, 95, 238};
  static constexpr int NormalWinExpReward[4] = {25, 38, 57, 86};
  static constexpr int CoreWinExpReward[4] = {36, 54, 81, 122};

  // Milliseconds to clock ticks; a timer advanced by `tick` that stops at `max`.
  static constexpr int64_t GetUnityTick(int64_t ms) { return ms * TICK; }
  static constexpr int64_t UpdateTick(int64_t prevTick, int64_t tick, int64_t max) {
    return prevTick + tick < max ? prevTick + tick : max;
  }
  // Id of a card play (and of a reward package): the local wall-clock milliseconds times ten
  // plus the side (0 none, 1 Runner, 2 Demon). Strictly increasing within this client, so two
  // plays in one millisecond differ, and the last digit keeps the two sides' ids apart.
  static int64_t GetInstantId(int side = 0);
  static int64_t GetInstanceId(int64_t identifier) { return GetInstantId() + identifier; }
  // Completes after `sec` seconds of game time; a cancelled token fails it with
  // task::OperationCanceled (also when cancelled as the time runs out).
  static task::Task<void> Delay(double sec, const task::CancellationToken& cancellationToken);
  // The percent roll against an explicit roll (0..100): the rule GambleResult(dice) applies.
  static constexpr bool GambleResult(int dice, int roll) { return roll < dice; }

  // Rank-score change of one match.
  static int CalculateScore(bool isWin, int myLevel, int opponentLevel);
  static double ExpectationToWin(double playerOneRating, double playerTwoRating);
  // Experience or coins of a win by account level band ((level - 1) / 10, capped at 3).
  static int GetExpRewardFromAccountLevel(int accountLevel, bool isCoreWin, bool isExp);

  // "0".."99" of a number clamped to 0..99, from prebuilt tables (no formatting at use).
  static const std::string& STR_DIGIT_00(int num);
  static const std::string& STR_DIGIT_00(float num);
  static const std::string& STR_DOWNLOAD(int num) { return STR_DIGIT_00(num); }
  static std::string STR_CREDIT_00(int num);  // the same text followed by "c"
  static std::string RemoveEnterEscape(std::string_view text);

  // The menu scene switch: stops the sound player, releases the scene's assets and loads the
  // scene by name (defined in client/framework/const_scene.cpp).
  static void LoadScene(std::string_view sceneName);

  // ---- Screen and object helpers (defined in client/framework/const_ui.cpp) ----
  // Shows or hides the object; a missing one is ignored.
  static void SafeActive(engine::Component* component, bool active);
  static void SafeActive(engine::GameObject* object, bool active);
  static void SafeActive(const std::vector<engine::GameObject*>* objects, bool active);
  static float SafeFloat(float x);  // NaN reads 0
  // Copies world position, local scale, width, height and pivot of `other`.
  static void MatchOther(engine::GameObject* rect, const engine::GameObject* other);
  // Sets the pivot without moving the rectangle on screen.
  static void SetPivot(engine::GameObject* rect, const engine::Vec2& pivot);
  static engine::Vec3 GetCenterPosition(const engine::GameObject* rect);
  static float DistanceToPoint(const engine::Vec2& a, const engine::Vec2& b);
  static float AngleToPoint(const engine::Vec2& a, const engine::Vec2& b);  // degrees
  // A rectangle at the first world corner of `rect`, its size the rect's size times `scale`.
  static engine::Rect GetWorldRect(const engine::GameObject* rect, const engine::Vec2& scale);
  static bool HasParameter(std::string_view name, const engine::anim::Animator* animator);
};
