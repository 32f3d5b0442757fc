// The title screens' rules as tables: the typed id and nickname rule by code point and byte
// count, the version compare, the refusal messages and the start-up error check.
#include <gtest/gtest.h>

#include <string>

#include "client/title/intro_rules.h"

namespace {

// Joins n copies of the whole string, so n counts characters and not bytes when s is one
// character: 8 copies of a 3-byte syllable make 24 bytes. Zero gives an empty string.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// An empty message means the text is accepted; `what` only labels a failure.
struct InputCase {
  const char* what;
  std::string text;
  const char* message;
};

// Two upper limits are told apart: 13 Latin letters fail at only 13 bytes, so characters are
// limited too, while 7 syllables and 4 letters are just 11 characters but 21 + 4 = 25 bytes. Every
// row expecting the ETC message is 4 to 24 bytes long and at most 12 characters, so its length
// cannot be what refuses it.
TEST(IntroRulesTest, InputRuleByCodePointAndLength) {
  const InputCase cases[] = {
      {"empty", "", "MSG_LOGIN_ERR_NULL"},
      {"3 Latin (3 bytes)", "abc", "MSG_LOGIN_ERR_LESS"},
      {"4 Latin", "abcd", ""},
      {"12 Latin", Repeat("a", 12), ""},
      {"13 Latin, only 13 bytes", Repeat("a", 13), "MSG_LOGIN_ERR_OVER"},
      {"digits", "2026", ""},
      {"1 syllable (3 bytes)", "가", "MSG_LOGIN_ERR_LESS"},
      {"2 syllables", "가나", ""},
      {"8 syllables (24 bytes)", Repeat("가", 8), ""},
      {"9 syllables (27 bytes)", Repeat("가", 9), "MSG_LOGIN_ERR_OVER"},
      {"7 syllables + 3 Latin (24 bytes)", Repeat("가", 7) + "abc", ""},
      {"7 syllables + 4 Latin (25 bytes)", Repeat("가", 7) + "abcd", "MSG_LOGIN_ERR_OVER"},
      {"first syllable U+AC00", "\xEA\xB0\x80\xEA\xB0\x80", ""},
      {"last syllable U+D7A3", "\xED\x9E\xA3\xED\x9E\xA3", ""},
      {"one past the block U+D7A4", "\xED\x9E\xA4\xED\x9E\xA4", "MSG_LOGIN_ERR_ETC"},
      {"one before the block U+ABFF", "\xEA\xAF\xBF\xEA\xAF\xBF", "MSG_LOGIN_ERR_ETC"},
      {"compatibility jamo U+3131", "ㄱㄴ", "MSG_LOGIN_ERR_ETC"},
      {"conjoining jamo U+1100 U+1161", "\xE1\x84\x80\xE1\x85\xA1", "MSG_LOGIN_ERR_ETC"},
      {"underscore", "ab_cd", "MSG_LOGIN_ERR_ETC"},
      {"space", "ab cd", "MSG_LOGIN_ERR_ETC"},
      {"accented Latin", "abcé", "MSG_LOGIN_ERR_ETC"},
      {"emoji (4 bytes)", "\xF0\x9F\x98\x80", "MSG_LOGIN_ERR_ETC"},
      {"markup", "<b>ab</b>", "MSG_LOGIN_ERR_ETC"},
      {"invalid UTF-8", "ab\xFF\xFE", "MSG_LOGIN_ERR_ETC"},
  };
  for (const auto& c : cases) EXPECT_EQ(title::InputRuleMessage(c.text), c.message) << c.what;
}

// `expected` is empty when the player is asked for nothing.
struct VersionCase {
  const char *own, *published, *kind;
  std::optional<title::UpdateKind> expected;
};

// The first differing component decides: for 1.2.0 against 1.1.5 the 2 beats the 1, and the 0
// against 5 is not looked at. The kind matters only when the own version is behind.
TEST(IntroRulesTest, VersionCompareStopsAtTheFirstDifference) {
  using K = title::UpdateKind;
  // With "1.x.5" the x counts as 0, so the own 2 is ahead and the later 5 changes nothing. Between
  // "1.0" and "1.0.1" the own third component is 0, behind 1, so kind 2 gives a choice.
  const VersionCase cases[] = {
      {"1.2.0", "1.1.5", "2", std::nullopt},  // ahead at the second component: nothing
      {"1.2.0", "1.2.0", "1", std::nullopt},
      {"1.1.9", "1.2.0", "3", std::nullopt},  // an unknown kind asks for nothing
      {"1.1.9", "1.2.0", "1", K::Force},
      {"1.1.9", "1.2.0", "2", K::Choice},
      {"1.2.0", "1.2.1", "1", K::Force},
      {"2.0.0", "1.9.9", "1", std::nullopt},
      {"1.2.0", "1.x.5", "1", std::nullopt},  // a published component that is not a number is 0
      {"1.0", "1.0.1", "2", K::Choice},       // a missing own component is 0
      {"1.0.0", "1.0", "1", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(title::VersionUpdate(c.own, c.published, c.kind), c.expected) << c.own << " vs " << c.published << " kind " << c.kind;
}

// The status is text and must match whole.
TEST(IntroRulesTest, RefusalMessagesByStatus) {
  EXPECT_EQ(title::RefusalMessage("400"), "MSG_SERVER_ERR_NOT_EXISTED_ID");
  EXPECT_EQ(title::RefusalMessage("409"), "MSG_SERVER_ERR_DUPLICATED_ID");
  EXPECT_EQ(title::RefusalMessage("429"), "MSG_SERVER_ERR_TRY_LATER");
  // "409x" begins with a known status, so a prefix match or a lenient number parse would wrongly
  // accept it. The empty text means there is no message for the status.
  for (const char* other : {"401", "500", "", "abc", "409x"}) EXPECT_EQ(title::RefusalMessage(other), "") << other;
}

// One row holds the inputs, a word and the flags, and then the full decision. Rows with an empty
// message also expect no button words and no block.
struct ErrorCase {
  const char* word;
  title::ServerFlags flags;
  const char* message;
  bool blocks;
  const char *left, *right;
  bool setsNotConnected, disconnectsRelay;
};

// A known word is decided before the flags: "Background" keeps its own message and blocks nothing
// even under maintenance. "Disconnect" is the exception, where maintenance changes the message but
// the not-connected mark is still set. Without a known word the flags decide, and maintenance wins
// over a forced update.
TEST(IntroRulesTest, ErrorWordsAndFlags) {
  // The flags are filled by position, so a change in the order of the struct's members changes
  // what these rows test.
  const title::ServerFlags none{}, maint{true, false, false}, notConn{false, true, false}, force{false, false, true};
  const title::ServerFlags maintForce{true, false, true};
  const ErrorCase cases[] = {
      {"Background", maint, "MSG_SERVER_ERR_BACKGROUND", false, "CONFIRM", "", false, true},
      {"Bad Gateway", none, "MSG_SERVER_ERR_BAD_GATEWAY", true, "CONFIRM", "", false, false},
      {"Google Update Wait", none, "MSG_SERVER_WAIT_GOOGLE_UPDATE", true, "CLOSE", "", false, false},
      {"Google Wrong Access", none, "MSG_SERVER_ERR_WRONG_ACCESS", true, "EXIT", "", false, false},
      {"Disconnect", none, "MSG_SERVER_ERR_NOT_CONNECTED", true, "EXIT", "", true, false},
      {"Disconnect", maint, "MSG_SERVER_MAINTENANCE_DO", true, "EXIT", "", true, false},
      {"", none, "", false, "", "", false, false},
      {"UpdateUserDB", none, "", false, "", "", false, false},  // an operation name falls through
      {"disconnect", none, "", false, "", "", false, false},    // words compare exactly
      {"", notConn, "MSG_SERVER_ERR_NOT_CONNECTED", true, "EXIT", "", false, false},
      {"", force, "MSG_SERVER_ERR_NEED_UPDATE", true, "EXIT", "PROGRESS", false, false},
      {"", maintForce, "MSG_SERVER_MAINTENANCE_DO", true, "EXIT", "", false, false},
  };
  for (const auto& c : cases) {
    const title::ErrorCheck r = title::DecideServerError(c.word, c.flags);
    // The trace gives only the word; rows that share one, such as the two for "Disconnect", are
    // told apart by their expected values.
    SCOPED_TRACE(std::string("word '") + c.word + "'");
    EXPECT_EQ(r.messageId, c.message);
    EXPECT_EQ(r.blocks, c.blocks);
    EXPECT_EQ(r.left, c.left);
    EXPECT_EQ(r.right, c.right);
    EXPECT_EQ(r.setsNotConnected, c.setsNotConnected);
    EXPECT_EQ(r.disconnectsRelay, c.disconnectsRelay);
  }
  // The table compares only the button words. What the buttons do is checked here for the forced
  // update, which has both: left quits, right opens the store page.
  const auto quit = title::DecideServerError("", force);
  EXPECT_EQ(quit.leftAction, title::ErrorCheck::Action::Quit);
  EXPECT_EQ(quit.rightAction, title::ErrorCheck::Action::StorePage);
}

}  // namespace
