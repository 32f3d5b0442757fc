/*
 * Pins the text form that CsvSerializer and CSVLoader write and read. Records go out through
 * Serialize or Save, the text is compared whole, and the same settings read it back. Columns are
 * matched by position, so CsvColumns of the record type decides both the order written and the
 * field each cell fills. Two substitute characters keep commas and line breaks inside a value from
 * splitting it. Reader and writer must agree on Separator and UseLineNumbers, as the options
 * change the layout of the rows.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "client/data/csv_loader.h"
#include "client/data/enums.h"
#include "client/data/patch_data.h"
#include "client/data/str_meta.h"
#include "platform/log/log.h"
#include "platform/prefs/paths.h"

namespace {

// One column each of text, integer, bool and enum, so a single row passes through all four
// conversions.
struct Rec {
  static constexpr std::string_view CsvTypeName = "Rec";
  std::string text;
  int32_t number = 0;
  bool flag = false;
  UsedState used = UsedState::None;
  // The order here is the order of the cells. The names are used for the header when writing;
  // reading ignores them.
  static const std::vector<CsvColumn<Rec>>& CsvColumns() {
    static const std::vector<CsvColumn<Rec>> columns = {CsvField<&Rec::text>("text"), CsvField<&Rec::number>("number"),
                                                        CsvField<&Rec::flag>("flag"), CsvField<&Rec::used>("used")};
    return columns;
  }
};

// Written in place of a comma inside a value, and turned back into a comma on reading.
const std::string kSep = "\xC9\x95";  // U+0255
// Does the same for a line feed inside a value.
const std::string kNl = "\xC9\x94";   // U+0254

TEST(CsvTest, SeparatorsAndLineBreaksInsideValuesRoundTrip) {
  CsvSerializer<Rec> s;
  // Line numbers are on by default and would put a RowNumber column in front of the text compared
  // below.
  s.UseLineNumbers = false;
  std::vector<Rec> records = {{"a,b", 1, true, UsedState::DEFAULT}, {"line1\nline2", -2, false, UsedState::None}};
  std::string text = s.Serialize(records);
  // Bools are written as True and False, enums by name, and no line break follows the last row.
  EXPECT_EQ(text, "text,number,flag,used\na" + kSep + "b,1,True,DEFAULT\nline1" + kNl + "line2,-2,False,None");
  auto back = s.DeserializeStream(text);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].text, "a,b");
  EXPECT_EQ(back[1].text, "line1\nline2");
  EXPECT_EQ(back[0].used, UsedState::DEFAULT);
  EXPECT_TRUE(back[0].flag);
  EXPECT_EQ(back[1].number, -2);
  // A value that itself holds the substitutes reads back with the real characters.
  auto odd = s.DeserializeStream("t,n\nx" + kSep + "y" + kNl + "z,1");
  EXPECT_EQ(odd[0].text, "x,y\nz");
}

TEST(CsvTest, ReaderEdgeCases) {
  CsvSerializer<Rec> s;
  s.UseLineNumbers = false;
  // A header with no rows is valid and gives an empty list, whereas wholly empty text is refused
  // further down.
  EXPECT_TRUE(s.DeserializeStream("text,number").empty());
  EXPECT_EQ(s.DeserializeStream("t,n\n  padded  ,3\n").at(0).text, "padded");  // spaces lost, blank skipped
  auto partial = s.DeserializeStream("h\nonly");
  // A short row is accepted: "only" fills text, and the columns after it keep the defaults of the
  // record.
  EXPECT_EQ(partial.at(0).number, 0);
  // A line reading EOF ends the data, so "b,2" after it is not read.
  EXPECT_EQ(s.DeserializeStream("t,n\na,1\nEOF\nb,2").size(), 1u);
  // The end mark must match exactly. With a trailing space the line counts as a second record.
  EXPECT_EQ(s.DeserializeStream("h,x\na,1\nEOF ").size(), 2u);
  // Positional: header names do not matter, except "RowNumber" which skips its position.
  auto skipped = s.DeserializeStream("RowNumber,number\nignored,5");
  EXPECT_EQ(skipped.at(0).text, "");
  EXPECT_EQ(skipped.at(0).number, 5);

  // The capture has to exist before the failing reads, since the conversion message is looked up
  // after the loop.
  slog::Capture log;
  // In turn: no text at all, five cells for a record of four columns, text in an integer column,
  // and a word that is no bool.
  for (const char* bad : {"", "a,b,c,d\n1,2,3,4,5", "t,n\nx,notanumber", "t,n,f,u\nx,1,maybe,None"}) {
    try {
      s.DeserializeStream(bad);
      ADD_FAILURE() << bad;
    } catch (const InvalidCsvFormatException& e) {
      // Callers see the same outer message for each failure; the detail that tells them apart is
      // in Inner.
      EXPECT_STREQ(e.what(), "The CSV File is Invalid. See Inner Exception for more inoformation.");
      EXPECT_FALSE(e.Inner().empty());
    }
  }
  EXPECT_TRUE(log.Contains("csv value convert error ( value = notanumber )"));
  s.IgnoreEmptyLines = false;
  try {
    s.DeserializeStream("t,n\na,1\n\nb,2");
    ADD_FAILURE();
  } catch (const InvalidCsvFormatException& e) {
    // Lines are counted from 0 after the header: "a,1" is 0 and the blank line is 1.
    EXPECT_EQ(e.Inner(), "Error: Empty line at line number: 1");
  }
}

TEST(CsvTest, WriterOptions) {
  CsvSerializer<Rec> s;
  s.UseEofLiteral = true;
  s.UseTextQualifier = true;
  std::string text = s.Serialize({{"x", 1, false, UsedState::TRUE}});
  // The qualifier goes around values but not around the header, the row number or EOF. The end
  // mark takes the next row number, here 2.
  EXPECT_EQ(text, "RowNumber,text,number,flag,used\n1,\"x\",\"1\",\"False\",\"TRUE\"\n2,EOF");
  // The reader drops the RowNumber cell and stops at "2,EOF", which leaves one record.
  auto back = s.DeserializeStream(text);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].used, UsedState::TRUE);
  // With TAB, empty cells at the end of the last line are lost to the final trim.
  CsvSerializer<StringMetaElement> tsv;
  tsv.Separator = '\t';
  tsv.UseLineNumbers = false;
  EXPECT_EQ(tsv.Serialize({{"ID", "", ""}}), "num\tkor\teng\nID");
}

TEST(CsvTest, PatchListFileIsByteExactAndReadsBack) {
  std::string pattern = (std::filesystem::temp_directory_path() / "csv_test_XXXXXX").string();
  // mkdtemp replaces the X characters in place, so it needs the writable buffer of the string.
  std::filesystem::path root = mkdtemp(pattern.data());
  // Must come before GetSavePath, which builds its path from the data root.
  prefs::SetDataRoot(root);
  std::vector<PatchData> list = {{1, "ConfigMeta", "f-1", 3, 1200}, {2, "CardRunnerKor", "f,2", 7, 99}};
  std::string path = FileManager::GetSavePath("patchdata.csv");
  CSVLoader<PatchData>::Save(path, list, ',');
  // Save writes no RowNumber column, and the comma in "f,2" becomes the substitute.
  EXPECT_EQ(prefs::ReadFile(path), "num,chartName,fileId,versionCode,size\n1,ConfigMeta,f-1,3,1200\n2,CardRunnerKor,f" +
                                       kSep + "2,7,99");
  auto back = CSVLoader<PatchData>::LoadText(*prefs::ReadFile(path), ',');
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].chartName, "CardRunnerKor");
  EXPECT_EQ(back[1].fileId, "f,2");
  EXPECT_EQ(back[1].size, 99);
  // A file that does not exist gives an empty optional instead of an exception.
  EXPECT_FALSE(CSVLoader<PatchData>::Load("missing").has_value());
  // The root is reset before the folder goes, so later tests do not resolve paths inside a deleted
  // directory.
  prefs::SetDataRoot({});
  std::filesystem::remove_all(root);
}

}  // namespace
