// The match rules' part of Const.
#include "client/rules/const_match.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>

#include "platform/engine/clock.h"
#include "platform/task/cancellation.h"
#include "platform/task/task.h"
#include "platform/task/waits.h"

namespace {

const std::array<std::string, 100>& DigitTable() {
  // Built on the first call and kept for the rest of the process, so the references the
  // STR_DIGIT_00 functions return stay valid.
  static const std::array<std::string, 100> table = [] {
    std::array<std::string, 100> t;
    for (int i = 0; i < 100; ++i) t[i] = std::to_string(i);
    return t;
  }();
  return table;
}

int Clamp99(int num) { return std::clamp(num, 0, 99); }

}  // namespace

int64_t Const::GetInstantId(int side) {
  static int64_t last_ms = 0;
  using namespace std::chrono;
  const int64_t now_ms = duration_cast<milliseconds>(engine::GetClock().LocalNow().time_since_epoch()).count();
  // Taking at least last_ms + 1 keeps ids rising even when the wall clock is set back. Two calls
  // at millisecond 5000 with sides 1 and 2 give 50001 and 50012.
  last_ms = std::max(now_ms, last_ms + 1);
  // A side of two digits would carry into the millisecond part, so anything outside 0..9 counts as
  // 0.
  const int64_t side_digit = (side >= 0 && side <= 9) ? side : 0;
  return last_ms * 10 + side_digit;
}

// A bonus applies only when the lower level wins. Level 3 beating level 5 has d = 2 and gains 10 +
// 7 = 17, while the loser's own call gives -17. A gap of 12 or more uses the last bonus, 42. Other
// results move the score by 10.
int Const::CalculateScore(bool isWin, int myLevel, int opponentLevel) {
  const int d = std::abs(myLevel - opponentLevel);
  int amount = 10;
  const bool upset = (isWin && opponentLevel > myLevel) || (!isWin && opponentLevel < myLevel);
  if (d > 0 && upset) amount = 10 + diffLevelBonus[std::min(std::max(d - 1, 0), 11)];
  return isWin ? amount : -amount;
}

double Const::ExpectationToWin(double playerOneRating, double playerTwoRating) {
  // Equal ratings give 0.5; a lead of 400 gives 1 / (0.1 + 1), about 0.91.
  return 1.0 / (std::pow(10.0, (playerTwoRating - playerOneRating) / 400.0) + 1.0);
}

int Const::GetExpRewardFromAccountLevel(int accountLevel, bool isCoreWin, bool isExp) {
  const int* table = isExp ? (isCoreWin ? CoreWinExpReward : NormalWinExpReward)
                           : (isCoreWin ? CoreWinCoinReward : NormalWinCoinReward);
  // Levels 1 to 10 use entry 0 and 11 to 20 entry 1; from 31 on it is entry 3. The clamp keeps the
  // index inside the four-entry tables.
  const int band = std::clamp((accountLevel - 1) / 10, 0, 3);
  return table[band];
}

const std::string& Const::STR_DIGIT_00(int num) { return DigitTable()[Clamp99(num)]; }

const std::string& Const::STR_DIGIT_00(float num) {
  // NaN would pass through the clamp, and converting it to int is undefined, so it reads as "0".
  if (std::isnan(num)) return DigitTable()[0];
  const float clamped = std::clamp(std::trunc(num), 0.0f, 99.0f);
  return DigitTable()[static_cast<int>(clamped)];
}

std::string Const::STR_CREDIT_00(int num) { return DigitTable()[Clamp99(num)] + "c"; }

std::string Const::RemoveEnterEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Matches the two characters backslash and n, not a real line break. Both are dropped with no
    // space put in; a backslash before any other character stays.
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      ++i;
      continue;
    }
    out.push_back(text[i]);
  }
  return out;
}

task::Task<void> Const::Delay(double sec, const task::CancellationToken& cancellationToken) {
  // The wait is bound to the process and not to a shorter-lived owner, so the token is the
  // caller's means of ending it early.
  return task::Delay(sec, engine::Lifetime::Process(), cancellationToken);
}
