// Typed values, federation tokens and time stamps shared by the client and the server.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/backend/client_settings.h"
#include "platform/backend/crypto_util.h"
#include "platform/backend/device_state.h"
#include "platform/backend/federation_token.h"
#include "platform/backend/request_signature.h"
#include "platform/backend/time_format.h"
#include "platform/backend/typed_value.h"

namespace {

using backend::Json;

// The signature's bytes are what the server and every client already speak: HMAC-SHA256 over
// the parts, each as its length, a colon and its bytes (checked against Python's hmac module).
TEST(RequestSignature, IsHmacSha256OverLengthPrefixedPartsAndRefusesAnyChange) {
  // Fixed inputs, so the signature can be compared with a constant. Changing the order of the
  // parts or how they are framed would break this value, and with it the agreement between client
  // and server.
  const std::string key = "fedcba9876543210fedcba9876543210fedcba98";
  const std::string body = "{\"row\":{\"Gold\":1}}";
  backend::SignedParts parts{"0123456789abcdef0123456789abcdef01234567", 1700000000,
                             "00112233445566778899aabbccddeeff", "POST", "/table/update",
                             "Bearer token", body};
  const std::string signature = backend::SignRequest(key, parts);
  EXPECT_EQ(signature, "20ba0aa7cfb0469fc3b45a94bf2d4b7b7960c9f4a68075eab042c8495380dc25");
  EXPECT_TRUE(backend::VerifyRequestSignature(key, parts, signature));
  const std::string other_body = "{\"row\":{\"Gold\":2}}";
  // Each check below changes one thing and leaves the rest as signed: the body, the time by one
  // second, the key by one added character, then the signature.
  auto changed = parts;
  changed.body = other_body;
  EXPECT_FALSE(backend::VerifyRequestSignature(key, changed, signature));
  changed = parts;
  changed.unix_time += 1;
  EXPECT_FALSE(backend::VerifyRequestSignature(key, changed, signature));
  EXPECT_FALSE(backend::VerifyRequestSignature(key + "0", parts, signature));
  // Dropping the first two hex digits leaves 62 of 64, so a signature of the wrong length is
  // refused too.
  EXPECT_FALSE(backend::VerifyRequestSignature(key, parts, signature.substr(2)));
}

TEST(TypedValue, EveryKindOfValueRoundTrips) {
  // The two large integers are the limits of signed and unsigned 64 bits. A double cannot hold
  // either exactly, so they come back equal only if integers are kept as integers. Empty text,
  // null and empty containers must also stay distinct from each other.
  const Json values[] = {
      Json("text"), Json(""), Json(0), Json(-12), Json(9223372036854775807LL),
      Json(18446744073709551615ULL), Json(2.5), Json(true), Json(false), Json(nullptr),
      Json::array(), Json::object(), Json::array({1, "a", Json::array({true})}),
      Json{{"Level", Json{{"Level", 1}, {"Exp", 12345678901234LL}}}, {"Cards", Json::array()}},
  };
  for (const auto& v : values) {
    EXPECT_EQ(backend::FromTyped(backend::ToTyped(v)), v) << v.dump();
  }
  // A record whose columns are named like tags stays a record.
  const Json tricky{{"S", "x"}};
  // {"S": "x"} looks just like tagged text. It survives because ToTyped tags the outer record as
  // well, so FromTyped removes only the tags that ToTyped added.
  EXPECT_EQ(backend::FromTyped(backend::ToTyped(tricky)), tricky);
  // Numbers travel as text inside their tag, which keeps every digit.
  EXPECT_EQ(backend::ToTyped(Json(7)), (Json{{"N", "7"}}));
}

TEST(TypedValue, FlattenLeavesPlainOrBrokenTagsAlone) {
  // A number tag whose text does not parse gives that text back instead of failing.
  EXPECT_EQ(backend::FromTyped(Json{{"N", "not a number"}}), "not a number");
  // The "S" tag needs text. With a 5 in it, the object is not taken for a tag and stays as it is.
  EXPECT_EQ(backend::FromTyped(Json{{"S", 5}}), (Json{{"S", 5}}));
  // Input that is not a list of rows gives an empty list, so a caller can loop over the result
  // without checking it first.
  EXPECT_EQ(backend::FlattenRows(Json("not rows")), Json::array());
  const Json row{{"inDate", Json{{"S", "2021"}}}, {"plain", 3}};
  // Tagged and plain columns can be mixed in one row: only the tagged one is unwrapped.
  EXPECT_EQ(backend::FlattenRow(row), (Json{{"inDate", "2021"}, {"plain", 3}}));
}

TEST(TypedValue, DepthStopsCounting) {
  Json deep = 1;
  // One number inside 100 arrays, 101 levels in all. With a limit of 10 the count stops at 11, one
  // past the limit, which is enough to tell that the value is too deep.
  for (int i = 0; i < 100; ++i) deep = Json::array({deep});
  EXPECT_EQ(backend::JsonDepth(deep, 10), 11);
  // The innermost number counts as a level: outer array, inner array, then the 2 makes 3.
  EXPECT_EQ(backend::JsonDepth(Json::array({1, Json::array({2})}), 10), 3);
}

// Each test gets a fresh key pair and claims valid for one hour from a fixed time. Verification
// takes the current time as an argument, so no test depends on the real clock.
class FederationToken : public ::testing::Test {
 protected:
  backend::SigningKeyPair keys_ = backend::GenerateSigningKeyPair();
  int64_t now_ = 1700000000;
  backend::FederationClaims claims_{"google", "profile-1", "p@example.test", now_, now_ + 3600};
};

TEST_F(FederationToken, ValidTokenGivesItsClaims) {
  const std::string token = backend::IssueFederationToken(claims_, keys_.secret_key_hex);
  auto c = backend::VerifyFederationToken(token, keys_.public_key_hex, "google", now_ + 10);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->subject, "profile-1");
  EXPECT_EQ(c->email, "p@example.test");
}

TEST_F(FederationToken, RefusedTokens) {
  const std::string good = backend::IssueFederationToken(claims_, keys_.secret_key_hex);
  const auto other = backend::GenerateSigningKeyPair();
  std::string flipped_sig = good;
  // Chooses a letter that differs from the one already there, so the token changes whatever the
  // fresh key produced.
  flipped_sig.back() = flipped_sig.back() == 'A' ? 'B' : 'A';
  std::string flipped_payload = good;
  flipped_payload[3] = flipped_payload[3] == 'A' ? 'B' : 'A';
  struct Case {
    const char* what;
    std::string token;
    std::string key;
    std::string kind;
    int64_t at;
  };
  // Each row differs from a valid call in one respect. The times lie on both sides of the hour:
  // now_ + 3601 is one second past the expiry, and now_ - 3600 is an hour before the issue time.
  const Case cases[] = {
      {"other key", backend::IssueFederationToken(claims_, other.secret_key_hex),
       keys_.public_key_hex, "google", now_},
      {"signature altered", flipped_sig, keys_.public_key_hex, "google", now_},
      {"payload altered", flipped_payload, keys_.public_key_hex, "google", now_},
      {"other kind", good, keys_.public_key_hex, "facebook", now_},
      {"expired", good, keys_.public_key_hex, "google", now_ + 3601},
      {"issued in the future", good, keys_.public_key_hex, "google", now_ - 3600},
      {"no dot", "abc", keys_.public_key_hex, "google", now_},
      {"empty", "", keys_.public_key_hex, "google", now_},
      {"bad key", good, "zz", "google", now_},
  };
  for (const auto& k : cases) {
    std::string why;
    EXPECT_FALSE(backend::VerifyFederationToken(k.token, k.key, k.kind, k.at, &why)) << k.what;
    // Each refusal must also fill in a reason, not just return nothing.
    EXPECT_FALSE(why.empty()) << k.what;
  }
  // A secret key that cannot be read gives an empty token, which callers have to check for.
  EXPECT_EQ(backend::IssueFederationToken(claims_, "not-a-key"), "");
}

TEST(TimeFormat, FormatsAndParsesTheServiceForm) {
  using namespace std::chrono;
  // 89 milliseconds need a leading zero: without padding, the text would read .89, which is 890
  // milliseconds.
  const backend::SystemTime t = sys_days{year{2021} / 3 / 4} + hours{5} + minutes{6} +
                                seconds{7} + milliseconds{89};
  EXPECT_EQ(backend::FormatUtc(t), "2021-03-04T05:06:07.089Z");
  EXPECT_EQ(backend::ParseUtc("2021-03-04T05:06:07.089Z"), t);
  EXPECT_EQ(backend::ParseUtc("2021-03-04T05:06:07Z"), t - milliseconds{89});
  // The digits are a decimal fraction, so .5 means 500 milliseconds, not 5.
  EXPECT_EQ(backend::ParseUtc("2021-03-04T05:06:07.5Z"), t - milliseconds{89} + milliseconds{500});
  // Besides missing parts, this covers a day that February lacks, hour 25, a point with no digits
  // after it, a fraction of ten digits and text after the Z. Parsing must use the whole string.
  for (const char* bad : {"", "2021-03-04", "2021-03-04T05:06:07", "2021-02-30T00:00:00Z",
                          "2021-03-04T25:00:00Z", "2021-03-04T05:06:07.Z",
                          "2021-03-04T05:06:07.0000000001Z", "2021-03-04T05:06:07Zjunk"}) {
    EXPECT_FALSE(backend::ParseUtc(bad)) << bad;
  }
}

TEST(ApplicationKey, FormIsUuidPlusFourDigits) {
  EXPECT_TRUE(backend::IsValidApplicationKey(backend::GenerateApplicationKey()));
  // In order: empty, one character short, an upper-case letter, a letter where the last digit
  // belongs, and a wrong separator.
  for (const char* bad : {"", "5b172593-010f-3efc-e859-8934694fc376413",
                          "5B172593-010f-3efc-e859-8934694fc3764130",
                          "5b172593-010f-3efc-e859-8934694fc376413x",
                          "5b172593x010f-3efc-e859-8934694fc3764130"}) {
    EXPECT_FALSE(backend::IsValidApplicationKey(bad)) << bad;
  }
}

// A write whose flush to disk fails must not be reported as kept. The temp file is made a link
// to /dev/null, where writes succeed but fsync does not (EINVAL).
TEST(AtomicWrite, FailedFlushIsReportedAndTheOldFileStays) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("skylatch-atomic-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path file = dir / "backend.dat";
  ASSERT_TRUE(backend::WriteFileAtomically(file, "old", true));
  // The writer uses the target's name plus ".tmp" for its temporary file, so the link has to have
  // exactly that name to be the file it opens.
  fs::create_symlink("/dev/null", file.string() + ".tmp");

  EXPECT_FALSE(backend::WriteFileAtomically(file, "new", true));
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  // The old text is still there because the temporary file replaces the target only after the
  // flush has succeeded.
  EXPECT_EQ(text.str(), "old");
  fs::remove_all(dir);
}

}  // namespace
