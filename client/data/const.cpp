/*
 * Small helpers for dice rolls, time stamps and display text. The rolls draw from one generator
 * shared by the whole process, so reseeding it fixes the sequence for Random, RandomPick and
 * GambleResult together. The clock is shared in the same way: UtcNow asks a replaceable source and
 * falls back to the system clock when none is set. Time stamps are written and read as UTC, and
 * the day check builds on the same parser.
 */
#include "client/data/const.h"

#include <cstdio>
#include <ctime>
#include <random>

namespace {

std::mt19937& Generator() {
  static std::mt19937 generator{std::random_device{}()};
  return generator;
}

std::function<Const::SystemTime()>& NowSource() {
  static std::function<Const::SystemTime()> source;
  return source;
}

// Days from 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // The year is counted from March, so the leap day falls at its end and January and February
  // belong to the year before. For 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and doe
  // 135080, and 4 * 146097 + 135080 - 719468 gives 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

bool Digits(std::string_view text, size_t pos, size_t count, int& out) {
  // A text that is too short fails here instead of being read past its end; out is written only on
  // success.
  if (pos + count > text.size()) return false;
  int value = 0;
  for (size_t i = 0; i < count; ++i) {
    char c = text[pos + i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  out = value;
  return true;
}

}  // namespace

int Const::Random() { return std::uniform_int_distribution<int>(0, 100)(Generator()); }

int Const::RandomPick(int min, int max) {
  // The distribution needs a lower bound that is not above the upper one, so an empty range
  // returns min without drawing a number.
  if (max <= min) return min;
  return std::uniform_int_distribution<int>(min, max - 1)(Generator());
}

// Random has 101 equally likely values, so a dice of 50 wins on 0 to 49, and 0 or less never wins.
bool Const::GambleResult(int dice) { return Random() < dice; }

void Const::SeedRandom(uint32_t seed) { Generator().seed(seed); }

std::string Const::ConvertTextArea(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out.push_back('\n');
      ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

std::string Const::ToTimeStamp(SystemTime utc) {
  using namespace std::chrono;
  auto ms = floor<milliseconds>(utc.time_since_epoch()).count();
  // Integer division truncates toward zero, so times before 1970 are rounded down by hand to keep
  // the fraction positive: -1 ms gives -1 s and a frac of 999.
  int64_t secs = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
  int frac = static_cast<int>(ms - secs * 1000);
  std::time_t t = static_cast<std::time_t>(secs);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  std::string out = buf;
  if (frac != 0) {
    char f[8];
    std::snprintf(f, sizeof f, ".%03d", frac);
    std::string fraction = f;
    while (fraction.back() == '0') fraction.pop_back();
    out += fraction;
  }
  out += 'Z';
  return out;
}

std::optional<Const::SystemTime> Const::ParseTimeStamp(std::string_view text) {
  int y, mo, d, h, mi, s;
  // The length test must stand before the first separator is indexed; the two operands after it
  // rely on at least 19 characters.
  if (!Digits(text, 0, 4, y) || text.size() < 19 || text[4] != '-' || !Digits(text, 5, 2, mo) || text[7] != '-' ||
      !Digits(text, 8, 2, d) || (text[10] != 'T' && text[10] != ' ') || !Digits(text, 11, 2, h) || text[13] != ':' ||
      !Digits(text, 14, 2, mi) || text[16] != ':' || !Digits(text, 17, 2, s)) {
    return std::nullopt;
  }
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60) return std::nullopt;
  size_t pos = 19;
  int64_t millis = 0;
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    int scale = 100;
    size_t start = pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
      // Digits past the third are accepted but dropped, as scale has reached 0: ".5" adds 500 and
      // ".1239" adds 123.
      if (scale > 0) millis += (text[pos] - '0') * scale;
      scale /= 10;
      ++pos;
    }
    if (pos == start) return std::nullopt;
  }
  int64_t offset = 0;
  if (pos < text.size()) {
    if (text[pos] == 'Z' && pos + 1 == text.size()) {
      ++pos;
    } else if ((text[pos] == '+' || text[pos] == '-') && text.size() == pos + 6 && text[pos + 3] == ':') {
      int oh, om;
      if (!Digits(text, pos + 1, 2, oh) || !Digits(text, pos + 4, 2, om)) return std::nullopt;
      // "+09:00" gives 32400, which is subtracted below because the written time runs ahead of UTC
      // by that much.
      offset = (oh * 3600 + om * 60) * (text[pos] == '+' ? 1 : -1);
      pos = text.size();
    } else {
      return std::nullopt;
    }
  }
  int64_t days = DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d));
  int64_t secs = days * 86400 + h * 3600 + mi * 60 + s - offset;
  return SystemTime(std::chrono::milliseconds(secs * 1000 + millis));
}

Const::SystemTime Const::UtcNow() {
  // Setting an empty function as the source brings the system clock back.
  if (NowSource()) return NowSource()();
  return std::chrono::system_clock::now();
}

void Const::SetUtcNowSource(std::function<SystemTime()> source) { NowSource() = std::move(source); }

bool Const::IsOverDayFromLastAccessTime(SystemTime nowLocal, std::string_view lastAccessTime,
                                        int localOffsetSeconds) {
  using namespace std::chrono;
  auto lastAccess = ParseTimeStamp(lastAccessTime);
  if (!lastAccess) return true;  // an unreadable stamp counts as "long ago"
  auto lastLocal = *lastAccess + seconds(localOffsetSeconds);
  // What counts is the calendar day, not 24 hours: a last access at 23:50 local time is over at
  // 00:00, ten minutes later.
  auto nextMidnight = floor<days>(lastLocal) + days(1);
  return nextMidnight <= nowLocal;
}

std::string_view Const::GetGradeIcon(GradeType grade) {
  switch (grade) {
    case GradeType::Common: return TEXT_SPRITE_COMMON;
    case GradeType::Rare: return TEXT_SPRITE_RARE;
    case GradeType::Epic: return TEXT_SPRITE_EPIC;
    case GradeType::Legendary: return TEXT_SPRITE_LEGENDARY;
    default: return {};
  }
}

std::string Const::GetMegaByte(int64_t size) {
  if (size <= 1024) return std::to_string(size);
  char text[48];
  std::snprintf(text, sizeof text, "%.3f MB", static_cast<double>(size) / (1024.0 * 1024.0));
  return text;
}
