#pragma once
// The game's fixed numbers, keys and small helpers. Tunable numbers are not here: they come
// from the configuration chart when they are used. `Const` is one namespace declared in one
// header per library that defines a part of it, so a caller includes (and links) the layer of
// the part it uses: this one needs only the data layer; the match rules' part is
// client/rules/const_match.h, the scene switch client/framework/const_scene.h and the screen
// helpers client/framework/const_ui.h.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "client/data/enums.h"

namespace Const {

using SystemTime = std::chrono::system_clock::time_point;

// Files and chart keys.
inline constexpr std::string_view PATCH_PATH = "patchdata.csv";
inline constexpr std::string_view LOBBY_SHEET = "UI/Lobby/Images/lobby_sheet.png";
inline constexpr std::string_view INGAME_SHEET = "UI/Ingame/ingame_sheet.png";
inline constexpr std::string_view EMOTION_SHEET = "UI/Ingame/emotion_{0}_sheet.png";  // {0}: sprite name
inline constexpr std::string_view FIELD_MODEL_PATH = "InGame/FieldObject/";
inline constexpr std::string_view EMOTICON_PATH = "{0}_{1}_{2}";
inline constexpr std::string_view STR_CARD_LEVEL_MAX = "Max";
inline constexpr std::string_view LEVEL_EXP = "Card{0}Exp";
inline constexpr std::string_view LEVEL_GOLD = "Card{0}Gold";
inline constexpr std::string_view LEVEL_REWARD = "Card{0}Reward";
inline constexpr std::string_view CHARACTER_EXP = "CharacterExp";
inline constexpr std::string_view ACCOUNT_EXP = "AccountExp";

// Device preference keys.
inline constexpr std::string_view PREF_LANGUAGE = "PREF_LANGUAGE";
inline constexpr std::string_view PREF_SOUND = "Sound";
inline constexpr std::string_view PREF_BGM = "BGM";
inline constexpr std::string_view PREF_GUIDE = "Guide";
inline constexpr std::string_view PREF_VIBE = "Vibe";
inline constexpr std::string_view PREF_NOTICE_NO_OPEN_TODAY = "PREF_NOTICE_NO_OPEN_TODAY";
inline constexpr std::string_view PREF_EMOTICON_ALLOW = "EMOTICON_ALLOW";
inline constexpr std::string_view PREF_MATCHING_STANDBY = "MATCHING_STANDBY";
inline constexpr std::string_view PREF_OPENING_STATUS = "OPENING_STATUS";
inline constexpr std::string_view PREF_DEMON_TUTORIAL_STATUS = "DEMON_TUTORIAL_STATUS";
inline constexpr std::string_view PREF_RUNNER_TUTORIAL_STATUS = "RUNNER_TUTORIAL_STATUS";
inline constexpr std::string_view PREF_TUTORIAL_STANDBY = "TUTORIAL_STANDBY";
inline constexpr std::string_view PREF_TUTORIAL_DECK = "TUTORIAL_DECK";

inline constexpr char TSV_SEPERATOR = '\t';
inline constexpr char CSV_SEPERATOR = ',';

// Reference screen (portrait) and screen distances.
inline constexpr int SCREEN_WIDTH = 1080;
inline constexpr int SCREEN_HEIGHT = 1920;
inline constexpr float PIN_AUTO_SCROLL_CHANGE_DECK = 1690.0f;  // deck page scroll when a swap starts
inline constexpr int CLICK_DISTANCE = 30;  // a drag shorter than this is a click

// Side colours of the match HUD.
inline constexpr std::string_view HOME_COLOR = "#31a4df";
inline constexpr std::string_view AWAY_COLOR = "#d43d4f";

// Inline sprite tags of rich text.
inline constexpr std::string_view TEXT_SPRITE_DIA = "<sprite=0>";
inline constexpr std::string_view TEXT_SPRITE_CORE = "<sprite=1>";
inline constexpr std::string_view TEXT_SPRITE_COIN = "<sprite=7>";
inline constexpr std::string_view TEXT_SPRITE_LEGENDARY = "<sprite=10>";
inline constexpr std::string_view TEXT_SPRITE_EPIC = "<sprite=11>";
inline constexpr std::string_view TEXT_SPRITE_COMMON = "<sprite=12>";
inline constexpr std::string_view TEXT_SPRITE_RARE = "<sprite=13>";
inline constexpr std::string_view TEXT_SPRITE_CASH = "<sprite=15>";
inline constexpr std::string_view TEXT_SPRITE_EXCHANGE = "<sprite=17>";

// Account, card and attendance limits.
inline constexpr int MAX_LEVEL = 99;
inline constexpr int MAX_CLASS_LEVEL = 7;
inline constexpr int MAX_CARD_LEVEL = 13;
inline constexpr int DAILY_CHECK_MAX_COUNT = 20;
inline constexpr int MAX_LOGIN_COUNT = 3;  // sign-in retries before the sign-in fails
// Level of a newly owned card by grade.
inline constexpr int GRADE_COMMON_START_LEVEL = 1;
inline constexpr int GRADE_RARE_START_LEVEL = 3;
inline constexpr int GRADE_EPIC_START_LEVEL = 6;
inline constexpr int GRADE_LEGENDARY_START_LEVEL = 9;
// Deck editor: the Demon page's index, slots after the first RUNNER_MIN_CARD_COUNT (8 + 4),
// presets per character, cards of another theme, card cells at start, cards per row.
inline constexpr int DEVIL_FORCE = 0;
inline constexpr int RUNNER_MAX_CARD_COUNT = 4;
inline constexpr int MAX_PRESET_COUNT = 3;
inline constexpr int MAX_ANOTHER_THEMA_CARD_COUNT = 4;
inline constexpr int MAX_ALL_COMMON_DECK_COUNT = 15;
inline constexpr int MAX_ALL_THEMA_DECK_COUNT = 15;
inline constexpr int MAX_COLUMN_COUNT = 4;

// Language numbers of the string table.
inline constexpr int LANG_KOREAN = 23;
inline constexpr int LANG_ENGLISH = 10;

// The chart id of a card at a level: id + level x 1000.
inline int64_t GetLevelID(int64_t id, int level) { return id + static_cast<int64_t>(level) * 1000; }

// Rolls. Random() is 0..100 inclusive; GambleResult(dice) succeeds when the roll is below dice.
int Random();
int RandomPick(int min, int max);  // min inclusive, max exclusive; min when equal
bool GambleResult(int dice);
// The percent roll against an explicit roll (0..100): the rule GambleResult(dice) applies.
constexpr bool GambleResult(int dice, int roll) { return roll < dice; }
void SeedRandom(uint32_t seed);  // tests: makes the rolls repeatable

// The grade's inline sprite tag; empty for any other value.
std::string_view GetGradeIcon(GradeType grade);
// Up to 1024 the plain number; above it the size in MB with three decimals ("1.500 MB").
std::string GetMegaByte(int64_t size);

// Each backslash + "n" becomes a line break.
std::string ConvertTextArea(std::string_view text);

// Time stamps of backend records: "yyyy-MM-ddTHH:mm:ss.FFFZ" from a UTC time, with up to
// three fraction digits, trailing zeros and a lone point left out.
std::string ToTimeStamp(SystemTime utc);
// Reads that form (and a plain "yyyy-MM-dd HH:mm:ss"); a trailing "Z" or "+hh:mm" offset
// is honoured, a stamp without one is taken as UTC.
std::optional<SystemTime> ParseTimeStamp(std::string_view text);
// The UTC "now" used for new records. Defaults to the system clock; the framework points it
// at the engine clock so tests step it.
SystemTime UtcNow();
void SetUtcNowSource(std::function<SystemTime()> source);

// Whether the local calendar day after the last access has begun at `nowLocal` (a local
// wall-clock reading). `localOffsetSeconds` turns the stored UTC stamp into local time.
bool IsOverDayFromLastAccessTime(SystemTime nowLocal, std::string_view lastAccessTime, int localOffsetSeconds = 0);

}  // namespace Const
