/*
 * Pure decisions for the title screens: text and flags go in, and a message id, an update kind or
 * a filled ErrorCheck comes out. Nothing is stored between calls, so the caller shows the message
 * and carries out the actions. The version compare and the status lookup both read numbers through
 * Number, where unreadable text becomes 0 instead of an error.
 */
#include "client/title/intro_rules.h"

#include <charconv>
#include <vector>

#include "platform/engine/input/text_input.h"

namespace title {

namespace {

bool AllowedCodePoint(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') ||
         (c >= 0xAC00 && c <= 0xD7A3);
}

// Empty pieces are kept: "1..2" gives "1", "" and "2", and an empty text gives one empty piece.
// The pieces are views into the caller's text and must not outlive it.
std::vector<std::string_view> Split(std::string_view text) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    const size_t dot = text.find('.', start);
    parts.push_back(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) return parts;
    start = dot + 1;
  }
}

// A whole number, or 0 when the text is not one.
long long Number(std::string_view text) {
  long long v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole text has to be consumed, so "12a" gives 0, as does a number too large for long long.
  if (ec != std::errc() || end != text.data() + text.size()) return 0;
  return v;
}

}  // namespace

bool IsValidStr(std::string_view utf8) {
  // Invalid UTF-8 is refused outright rather than decoded around.
  if (!engine::input::IsValidUtf8(utf8)) return false;
  for (char32_t c : engine::input::DecodeUtf8(utf8))
    if (!AllowedCodePoint(c)) return false;
  return true;
}

std::string InputRuleMessage(std::string_view utf8) {
  if (utf8.empty()) return "MSG_LOGIN_ERR_NULL";
  // This limit counts bytes: "abc" is too short and so is one Hangul syllable, which takes three
  // bytes in UTF-8, while two syllables pass.
  if (utf8.size() <= 3) return "MSG_LOGIN_ERR_LESS";
  // Both limits apply: nine Hangul syllables are 27 bytes and fail on size, while thirteen Latin
  // letters fail on the count.
  if (utf8.size() > 24 || engine::input::CountCodePoints(utf8) > 12) return "MSG_LOGIN_ERR_OVER";
  if (!IsValidStr(utf8)) return "MSG_LOGIN_ERR_ETC";
  return "";
}

std::optional<UpdateKind> VersionUpdate(std::string_view own, std::string_view published, std::string_view kind) {
  const auto mine = Split(own);
  const auto theirs = Split(published);
  // The published version sets how many components are compared: own "1.2" is behind "1.2.1"
  // because the missing part counts as 0, but own "1.2.5" equals "1.2".
  for (size_t i = 0; i < theirs.size(); ++i) {
    const long long p = Number(theirs[i]);
    const long long o = i < mine.size() ? Number(mine[i]) : 0;
    if (o > p) return std::nullopt;  // ahead at the first difference: nothing to ask
    if (o == p) continue;
    if (kind == "1") return UpdateKind::Force;
    if (kind == "2") return UpdateKind::Choice;
    return std::nullopt;
  }
  return std::nullopt;
}

std::string RefusalMessage(std::string_view statusCode) {
  const long long status = Number(statusCode);
  if (status == 400) return "MSG_SERVER_ERR_NOT_EXISTED_ID";
  if (status == 409) return "MSG_SERVER_ERR_DUPLICATED_ID";
  // The service limits sign-in attempts; the player is told to wait instead of nothing.
  if (status == 429) return "MSG_SERVER_ERR_TRY_LATER";
  return "";
}

ErrorCheck DecideServerError(std::string_view word, ServerFlags flags) {
  using A = ErrorCheck::Action;
  ErrorCheck r;
  if (word == "Background") {
    r = {"MSG_SERVER_ERR_BACKGROUND", "CONFIRM", "", A::None, A::None, false, false, true};
    return r;
  }
  if (word == "Bad Gateway") return {"MSG_SERVER_ERR_BAD_GATEWAY", "CONFIRM", "", A::None, A::None, true, false, false};
  if (word == "Google Update Wait") return {"MSG_SERVER_WAIT_GOOGLE_UPDATE", "CLOSE", "", A::None, A::None, true, false, false};
  if (word == "Google Wrong Access") return {"MSG_SERVER_ERR_WRONG_ACCESS", "EXIT", "", A::Quit, A::None, true, false, false};
  if (word == "Disconnect") {
    r.setsNotConnected = true;
    // The flags came by value, so this affects just the choice below; the caller learns of it
    // through setsNotConnected. Maintenance is still tested first and wins over a disconnect.
    flags.notConnected = true;
  }
  if (flags.maintenance) {
    r.messageId = "MSG_SERVER_MAINTENANCE_DO", r.left = "EXIT", r.leftAction = A::Quit;
  } else if (flags.notConnected) {
    r.messageId = "MSG_SERVER_ERR_NOT_CONNECTED", r.left = "EXIT", r.leftAction = A::Quit;
  } else if (flags.forceUpdate) {
    r.messageId = "MSG_SERVER_ERR_NEED_UPDATE", r.left = "EXIT", r.leftAction = A::Quit;
    r.right = "PROGRESS", r.rightAction = A::StorePage;
  }
  // With no flag set the message stays empty and the check does not block.
  r.blocks = !r.messageId.empty();
  return r;
}

}  // namespace title
