// Splitting text into fields and lines: commas, quotes, blanks, line ends and the end of data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/field_reader.h"

namespace dotveil {
namespace {

// Every field of the data, in order, marked "," when a comma ended it.
std::vector<std::string> AllFields(std::string_view data) {
  FieldReader reader(data);
  std::vector<std::string> fields;
  // An empty field and the end of data are kept apart here: a field with empty text still counts
  // as a value and is stored, and only an empty optional stops the loop.
  while (std::optional<Field> field = reader.Next())
    fields.push_back(field->text + (field->ended_by_comma ? "," : ""));
  return fields;
}

// In the first case the comma inside the size 12,345 splits the line, so "345 01-02-93" becomes a
// field of its own. The runs of blanks before that comma stay, because only leading blanks are
// dropped.
TEST(FieldReaderTest, SplitsFieldsByTheRules) {
  struct Case {
    const char* name;
    std::string data;
    // The last comma of an expected text is the mark added by AllFields. "a, b," therefore means
    // the text "a, b" ended by a comma, while a plain "b" was ended by a line end or the end of
    // data.
    std::vector<std::string> fields;
  };
  const Case cases[] = {
      {"one comma splits a line in two",
       "PICTURE  PCX     12,345 01-02-93\r\n",
       {"PICTURE  PCX     12,", "345 01-02-93"}},
      {"an empty line gives an empty field", "a\r\n\r\nb\r\n", {"a", "", "b"}},
      {"blanks before a field are skipped, inner and trailing ones kept",
       "   two  words  ,x",
       {"two  words  ,", "x"}},
      {"a quoted field holds commas and blanks", "\"a, b\"  ,c\r\n", {"a, b,", "c"}},
      {"a quoted field at the line end", "\"quoted\"   \r\nnext", {"quoted", "next"}},
      {"what follows a closing quote belongs to no field", "\"ab\"cd,ef", {"ab,", "ef"}},
      {"an unclosed quote runs to the end", "\"open, still", {"open, still"}},
      {"a lone line feed ends a line", "a\nb\n", {"a", "b"}},
      {"CR LF is one line end", "a\r\n\r\n", {"a", ""}},
      {"a lone CR ends a line", "a\rb", {"a", "b"}},
      {"the end of data ends the last field", "last", {"last"}},
      {"a comma at the end leaves nothing more", "a,", {"a,"}},
      {"a blank line holds an empty field", "   \r\nx", {"", "x"}},
      {"nothing at all gives no field", "", {}},
      {"only blanks give no field", "    ", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(AllFields(c.data), c.fields) << c.name;
}

TEST(FieldReaderTest, EndOfDataComesAfterTheLastField) {
  FieldReader reader("one,two\r\n");
  EXPECT_EQ(reader.Next()->text, "one");
  EXPECT_EQ(reader.Next()->text, "two");
  // The closing CR LF belongs to "two" and opens no further field, so the third call already finds
  // the end.
  EXPECT_FALSE(reader.Next().has_value());
  EXPECT_FALSE(reader.Next().has_value());  // and stays there
}

TEST(FieldReaderTest, NextLineGivesWholeLines) {
  FieldReader reader("A picture, with a comma\r\n  indented\nlast");
  EXPECT_EQ(reader.NextLine(), "A picture, with a comma");
  // Unlike Next, NextLine keeps leading blanks, and the comma in the line above does not split it.
  EXPECT_EQ(reader.NextLine(), "  indented");
  EXPECT_EQ(reader.NextLine(), "last");
  EXPECT_FALSE(reader.NextLine().has_value());
}

TEST(FieldReaderTest, NextLineAfterAFieldGivesTheRestOfTheLine) {
  FieldReader reader("first,rest, of it\r\n\r\n");
  EXPECT_EQ(reader.Next()->text, "first");
  // Next has already taken the comma after "first", so the line starts right behind it. The second
  // comma is ordinary text to NextLine.
  EXPECT_EQ(reader.NextLine(), "rest, of it");
  // The second CR LF is an empty line, which is a value and differs from the missing value at the
  // end.
  EXPECT_EQ(reader.NextLine(), "");
  EXPECT_FALSE(reader.NextLine().has_value());
}

}  // namespace
}  // namespace dotveil
