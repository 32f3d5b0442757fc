// An update's row text put together from the stored text holds what the parsed row would hold
// with the changed columns assigned, and text that is no object is told apart.
#include "services/backend/row_text.h"

#include <gtest/gtest.h>

#include "platform/backend/json.h"
#include "services/backend/plain_body_scan.h"
#include "services/backend/request_fields.h"
#include "services/backend/row_skipping_parse.h"

namespace {

using backend::Json;
using backend_server::MergeRow;
using backend_server::RowMember;
using backend_server::SplitRow;

TEST(RowText, MergedTextEqualsTheParsedRowWithItsColumnsAssigned) {
  struct Case {
    const char* stored;
    const char* changes;
  };
  const Case cases[] = {
      {R"({})", R"({"Gold":1})"},
      {R"({"Gold":1,"Name":"a"})", R"({})"},
      {R"({"Gold":1,"Name":"a","Lv":3})", R"({"Name":"b"})"},       // keeps its place
      {R"({"Gold":1})", R"({"New":[1,{"x":"}"}],"Gold":2})"},        // new goes last
      {R"({"Cards":[{"Id":1,"L":{"L":3}},{"Id":2}],"S":"a,\"}]b"})", R"({"S":"c"})"},
      {R"({"qu\"ote":1,"\u00e9t\u00e9":{"a":[]},"n":null})", R"({"été":true,"qu\"ote":-2.5e3})"},
      {" { \"a\" : [ 1 , 2 ] ,\n\"b\":false } ", R"({"a":0})"},
      {R"({"deep":{"a":{"b":{"c":[[[]]]}}},"t":true})", R"({"deep":"flat"})"},
  };
  for (const auto& k : cases) {
    std::vector<RowMember> members;
    ASSERT_TRUE(SplitRow(k.stored, &members)) << k.stored;
    const Json assigned = Json::parse(k.changes);
    std::vector<std::pair<std::string, std::string>> changes;
    for (const auto& [name, value] : assigned.items()) changes.emplace_back(name, value.dump());
    Json expected = Json::parse(k.stored);
    for (const auto& [name, value] : assigned.items()) expected[name] = value;
    // Same members in the same order (ordered JSON compares in order); untouched text stays
    // as it was stored, escapes included.
    EXPECT_EQ(Json::parse(MergeRow(members, changes)), expected) << k.stored << " + " << k.changes;
  }
}

TEST(RowText, TextThatIsNoObjectIsRefused) {
  for (const char* bad : {"", "[]", "\"x\"", "{", R"({"a":1)", R"({"a" 1})", R"({"a":})",
                          R"({"a":1,})", R"({"a":"open})", R"({"a":[1})", R"({"a":1} x)",
                          R"({a:1})"}) {
    std::vector<RowMember> members;
    EXPECT_FALSE(SplitRow(bad, &members)) << bad;
  }
}

}  // namespace

namespace {

// Reference: the whole body parsed, its row checked and copied without the service's columns.
struct Parsed {
  std::string error;  // empty when accepted
  Json row;
};

Parsed WithTheWholeBody(const std::string& text) {
  Parsed p;
  const Json body = Json::parse(text, nullptr, false);
  if (!body.is_object()) return {"body must be a JSON object", {}};
  try {
    p.row = backend_server::CheckedRow(backend_server::ObjectField(body, "row", true));
  } catch (const backend_server::BadRequest& e) {
    p.error = e.what();
  }
  return p;
}

Parsed WithTheRowAsSent(const std::string& text) {
  Parsed p;
  backend_server::SkippedRow row;
  const Json body = backend_server::ParseSkippingRow(text, &row);
  if (!body.is_object()) return {"body must be a JSON object", {}};
  try {
    p.row = Json::parse(backend_server::SentRowText(row, text));
    // The update's columns say the same.
    Json changes = Json::object();
    for (const auto& [name, value] : backend_server::SentRowChanges(row, text)) {
      EXPECT_FALSE(changes.contains(name)) << name << " twice in " << text;
      changes[name] = Json::parse(value);
    }
    EXPECT_EQ(changes, p.row) << text;
  } catch (const backend_server::BadRequest& e) {
    p.error = e.what();
  }
  // The rest of the body is there as the parser gives it; the row's place holds null.
  Json expected = Json::parse(text, nullptr, false);
  if (expected.contains("row")) expected["row"] = nullptr;
  EXPECT_EQ(body, expected) << text;
  return p;
}

std::string Columns(int n) {
  std::string row = "{";
  for (int i = 0; i < n; ++i) row += (i ? ",\"c" : "\"c") + std::to_string(i) + "\":" + std::to_string(i);
  return row + "}";
}

std::string Nested(int depth) {  // a row whose JsonDepth is `depth`
  std::string open, close;
  for (int i = 2; i < depth; ++i) {
    open += "[";
    close += "]";
  }
  return "{\"deep\":" + open + "1" + close + "}";
}

// Storing the row as it was sent accepts and refuses exactly what parsing the whole body does,
// for the same reason, and keeps the same columns.
TEST(RowText, TheRowAsSentIsCheckedAsTheParsedRowWouldBe) {
  const std::string bodies[] = {
      R"({"table":"UserInfo","where":{"a":1},"row":{"Gold":5,"Cards":[{"Id":1}],"inDate":"x"}})",
      " {\"row\" : { \"Name\" : \"a \\\"b\\\"\" , \"n\" : 1.5e2 } , \"table\":\"T\"}",
      R"({"row":{"Gold":1,"Silver":3,"Gold":2}})",  // a column twice: the last value counts
      R"({"row":{"Gold":1},"row":{"Silver":2}})",   // the row twice: the last one counts
      R"({"row":{"bad\u0001":1},"row":{"Silver":2}})",
      R"({"row":{"Silver":2},"row":[1]})",
      R"({"row":{"updatedAt":"t","owner_inDate":"o"}})",
      R"({"row":{"qu\"ote":{"a":{"row":[]}},"\u00e9t\u00e9":null}})",
      R"({"row":{}})",
      R"({"table":"T"})",
      R"({"row":[{"a":1}]})",
      R"({"row":"text"})",
      R"({"row":5})",
      R"({"row":null})",
      R"({"row":{"":1}})",
      R"({"row":{"tab\there":1}})",
      "{\"row\":{\"" + std::string(64, 'k') + "\":1}}",
      "{\"row\":{\"" + std::string(65, 'k') + "\":1}}",
      "{\"row\":" + Columns(100) + "}",
      "{\"row\":" + Columns(101) + "}",
      "{\"row\":" + Nested(17) + "}",
      "{\"row\":" + Nested(18) + "}",
      R"({"row":{"deep":[[[[[[[[[[[[[[[[{}]]]]]]]]]]]]]]]]}})",  // an empty object at 18
      R"({"row":{"deep":[[[[[[[[[[[[[[[{}]]]]]]]]]]]]]]]}})",    // at 17
      R"({"row":{"a":1})",
      R"({"row":{"a":1}} trailing)",
      R"([{"row":{}}])",
      // Text a quick scan must not let through: each is the full parser's to refuse or take.
      "{\"row\":{\"n\":\"\xc3\xa9\xea\xb0\x80\xf0\x9f\x98\x80\"}}",  // UTF-8 of 2, 3, 4 bytes
      "{\"row\":{\"n\":\"\xc0\x80\"}}",          // an overlong form
      "{\"row\":{\"n\":\"\xed\xa0\x80\"}}",      // a surrogate
      "{\"row\":{\"n\":\"\xf4\x90\x80\x80\"}}",  // past U+10FFFF
      "{\"row\":{\"n\":\"\xe4\xb8\"}}",          // cut short
      "{\"row\":{\"n\":\"\x80\"}}",              // a lone continuation byte
      "{\"row\":{\"n\":\"a\x01b\"}}",             // a control character in a string
      "{\"row\":{\"n\x7f\":1}}",                  // DEL in a column name
      R"({"row":{"n":"\u0041\/\b\f\n\r\t\\"}})",
      R"({"row":{"n":"\ud83d\ude00"}})",             // a surrogate pair
      R"({"row":{"n":"\ud83d"}})",                    // half of one
      R"({"row":{"n":"\x"}})",
      R"({"row":{"n\u0001":1}})",
      R"({"r\u006fw":{"a":1}})",                      // "row" spelt with an escape
      R"({"row":{"a":01}})",
      R"({"row":{"a":1.}})",
      R"({"row":{"a":-}})",
      R"({"row":{"a":.5}})",
      R"({"row":{"a":-0.5,"b":0,"c":-12,"d":1.25}})",
      R"({"row":{"a":1e400}})",
      R"({"row":{"a":1E5,"b":2e-3,"c":-1e+2}})",
      "{\"row\":{\"a\":" + std::string(400, '9') + "}}",
      "{\"row\":{\"a\":" + std::string(300, '9') + "}}",
      R"({"row":{"a":tru}})",
      R"({"row":{"a":true,"b":false,"c":null}})",
      R"({"row":{"a":[1,]}})",
      R"({"row":{"a":1,}})",
      R"({"row":{"a" 1}})",
      R"({"row":{"a":1}, })",
      "\t{ \"row\" :\r\n{ \"a\" : [ ] , \"b\" : { } } }\n",
      R"({"table":"T","where":{"a":"\u00e9"},"row":{"a":1}})",  // the rest keeps its own escapes
  };
  for (const auto& text : bodies) {
    const Parsed whole = WithTheWholeBody(text);
    const Parsed sent = WithTheRowAsSent(text);
    EXPECT_EQ(sent.error, whole.error) << text.substr(0, 120);
    if (whole.error.empty()) {
      EXPECT_EQ(sent.row, whole.row) << text.substr(0, 120);
    }
  }
}

// The quick scan takes the common body and leaves all else to the full parser, so that plain
// bodies, which are most, are never parsed through their row.
TEST(RowText, OnlyAPlainBodyWithACleanRowSkipsTheFullParse) {
  const std::string row = R"({"Cards":[{"Id":1,"L":{"L":3}}],"Name":"\u00e9"})";
  const std::string simple_escapes = R"({"Name":"a\tb\/c\\d\"e\n"})";
  struct Case {
    std::string body;
    bool plain;
  };
  const std::string text_row = R"({"Cards":[{"Id":1,"L":{"L":-3.5}}],"Name":"a\"b","Ok":true})";
  const Case cases[] = {
      {R"({"table":"UserInfo","where":{"owner_inDate":"x"},"row":)" + text_row + "}", true},
      {R"({"row":)" + text_row + R"(,"table":"T"})", true},
      {R"({"table":"T"})", true},
      {"{\"row\":" + Columns(100) + "}", true},
      {"{\"row\":" + Columns(101) + "}", false},
      {"{\"row\":" + Nested(17) + "}", true},
      {"{\"row\":" + Nested(18) + "}", false},
      {"{\"row\":{\"" + std::string(64, 'k') + "\":1}}", true},
      {"{\"row\":{\"" + std::string(65, 'k') + "\":1}}", false},
      {R"({"row":{"":1}})", false},
      {R"({"row":{"a":1},"row":{"a":2}})", false},
      {R"({"row":[1]})", false},
      {R"({"row":)" + row + "}", false},
      {R"({"row":)" + simple_escapes + "}", true},
      {R"({"row":{"a":1e5}})", false},
      {R"({"row":{"a":1}} x)", false},
      {R"([{"row":{}}])", false},
  };
  for (const auto& k : cases) {
    backend_server::PlainRow found;
    EXPECT_EQ(backend_server::ScanPlainBody(k.body, &found), k.plain) << k.body.substr(0, 120);
    if (!k.plain || k.body.find("\"row\"") == std::string::npos) continue;
    ASSERT_TRUE(found.present) << k.body.substr(0, 120);
    const std::string value = k.body.substr(found.begin, found.end - found.begin);
    EXPECT_EQ(Json::parse(value), Json::parse(k.body)["row"]) << k.body.substr(0, 120);
  }
}

}  // namespace
