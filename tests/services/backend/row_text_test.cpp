// An update's row text put together from the stored text holds what the parsed row would hold
// with the changed columns assigned, and text that is no object is told apart.
#include "services/backend/row_text.h"

#include <gtest/gtest.h>

#include "platform/backend/json.h"
#include "services/backend/request_fields.h"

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

// An update's columns taken from the body as sent stand for the parsed row: the same names once
// each, the same values, without the columns the service owns.
TEST(RowText, ChangesTakenFromTheSentBodyMatchTheParsedRow) {
  const char* bodies[] = {
      R"({"table":"UserInfo","where":{"a":1},"row":{"Gold":5,"Cards":[{"Id":1}],"inDate":"x"}})",
      " {\"row\" : { \"Name\" : \"a \\\"b\\\"\" , \"n\" : 1.5e2 } , \"table\":\"T\"}",
      R"({"row":{"Gold":1,"Gold":2}})",            // a column twice: the parser kept the last
      R"({"row":{"Gold":1},"row":{"Silver":2}})",  // the row twice
      R"({"row":{"updatedAt":"t","owner_inDate":"o"}})",
  };
  for (const char* text : bodies) {
    const Json body = Json::parse(text);
    const Json& row = body["row"];
    const auto changes = backend_server::CheckedChanges(row, text);
    Json expected = Json::object();
    for (const auto& [k, v] : row.items())
      if (k != "inDate" && k != "owner_inDate" && k != "updatedAt") expected[k] = v;
    Json got = Json::object();
    for (const auto& [name, value] : changes) {
      EXPECT_FALSE(got.contains(name)) << name << " twice in " << text;
      got[name] = Json::parse(value);
    }
    EXPECT_EQ(got, expected) << text;
  }
}

}  // namespace
