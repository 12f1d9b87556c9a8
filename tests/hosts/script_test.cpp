// Reading headless scripts: each command, the lines that are skipped, and the faults that stop
// a script before it runs, each naming its line.
#include "hosts/headless/script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dotveil {
namespace {

TEST(ScriptTest, ReadsEveryCommandWithItsLineNumber) {
  const std::vector<ScriptCommand> script = ParseScript(
      "# a comment\n"
      "\n"
      "key a\n"
      "type Hi there\n"
      "clock 12:34:56.78\n"
      "clock 23:59:59.99 step 0.25\n"
      "idle 3\n"
      "snap menu.png\n"
      "text menu.txt\r\n"
      "   \n");
  // Ten lines give seven commands: the comment, the empty line and the line of blanks add none.
  ASSERT_EQ(script.size(), 7u);

  EXPECT_EQ(script[0].line_number, 3);
  // std::get throws when the action holds another kind of command, so each of these lines checks
  // the kind as well as the value.
  EXPECT_EQ(std::get<QueueKeysCommand>(script[0].action).keys, std::vector<Key>{"a"});

  EXPECT_EQ(script[1].line_number, 4);
  EXPECT_EQ(std::get<QueueKeysCommand>(script[1].action).keys,
            (std::vector<Key>{"H", "i", " ", "t", "h", "e", "r", "e"}));

  const auto& fixed = std::get<ClockCommand>(script[2].action);
  // Hours, minutes and seconds are folded into seconds before the hundredths are added: 45296 *
  // 100 + 78 = 4529678.
  EXPECT_EQ(fixed.hundredths_since_midnight, ((12 * 60 + 34) * 60 + 56) * 100 + 78);
  EXPECT_FALSE(fixed.step_seconds);
  const auto& stepping = std::get<ClockCommand>(script[3].action);
  // The last hundredth of the day, one less than the 8640000 a day has.
  EXPECT_EQ(stepping.hundredths_since_midnight, 8639999);
  // 0.25 has an exact binary value, so comparing for equality is sound here.
  EXPECT_EQ(stepping.step_seconds, 0.25);

  EXPECT_EQ(std::get<IdleCommand>(script[4].action).requests, 3);
  EXPECT_EQ(std::get<SnapCommand>(script[5].action).file, "menu.png");
  EXPECT_EQ(script[6].line_number, 9);
  // The script ends this line with CR LF; the CR must not become part of the file name.
  EXPECT_EQ(std::get<TextCommand>(script[6].action).file, "menu.txt");
}

TEST(ScriptTest, TypeTakesEverythingAfterTheBlankThatFollowsIt) {
  // Only the first of the two blanks after the command separates it from its text. The second
  // blank and the one at the end of the line are typed, which makes six keys. A bare "type" is
  // still a command, with no keys.
  const std::vector<ScriptCommand> script = ParseScript("type  a, b \ntype\ntype \xE2\x94\x8C\n");
  ASSERT_EQ(script.size(), 3u);
  EXPECT_EQ(std::get<QueueKeysCommand>(script[0].action).keys,
            (std::vector<Key>{" ", "a", ",", " ", "b", " "}));
  EXPECT_TRUE(std::get<QueueKeysCommand>(script[1].action).keys.empty());
  // A typed box corner reaches the program as its code page 437 character.
  EXPECT_EQ(std::get<QueueKeysCommand>(script[2].action).keys,
            std::vector<Key>{CharKey(static_cast<char>(0xDA))});
}

TEST(ScriptTest, AnEmptyScriptHasNoCommands) {
  EXPECT_TRUE(ParseScript("").empty());
  // The last comment has no newline after it, so the end of the text must close a line too.
  EXPECT_TRUE(ParseScript("# only\n\n# comments").empty());
}

// One faulty script and the whole text of its error. The script may have good lines before the bad
// one, to show that the right line is named.
struct BadLine {
  std::string script;
  std::string message;  // what the error must say
};

// Test names show the expected message, which is one printable line.
void PrintTo(const BadLine& line, std::ostream* out) { *out << line.message; }

class ScriptFaultTest : public ::testing::TestWithParam<BadLine> {};

// The full message is compared, so a change to its wording or to the line count shows up here. A
// script that parses without an error reaches FAIL.
TEST_P(ScriptFaultTest, NamesTheLine) {
  try {
    ParseScript(GetParam().script);
    FAIL() << "no error for: " << GetParam().script;
  } catch (const ScriptError& error) {
    EXPECT_EQ(std::string(error.what()), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ScriptFaultTest,
    ::testing::Values(
        BadLine{"key a\n\npress x\n", "script line 3: unknown command \"press\""},
        BadLine{"Key a\n", "script line 1: unknown command \"Key\""},
        BadLine{"key\n", "script line 1: \"\" is not a key"},
        BadLine{"key ab\n", "script line 1: \"ab\" is not a key"},
        BadLine{"key F13\n", "script line 1: \"F13\" is not a key"},
        BadLine{"# x\nclock 24:00:00.00\n",
                "script line 2: \"24:00:00.00\" is not a time HH:MM:SS.hh"},
        BadLine{"clock 12:60:00.00\n", "script line 1: \"12:60:00.00\" is not a time HH:MM:SS.hh"},
        BadLine{"clock 1:00:00.00\n", "script line 1: \"1:00:00.00\" is not a time HH:MM:SS.hh"},
        BadLine{"clock 12:00:00\n", "script line 1: \"12:00:00\" is not a time HH:MM:SS.hh"},
        BadLine{"clock\n",
                "script line 1: clock needs a time HH:MM:SS.hh, optionally followed by step S"},
        BadLine{"clock 12:00:00.00 step\n",
                "script line 1: clock needs a time HH:MM:SS.hh, optionally followed by step S"},
        BadLine{"clock 12:00:00.00 step -1\n", "script line 1: \"-1\" is not a step in seconds"},
        BadLine{"clock 12:00:00.00 step 1.5s\n",
                "script line 1: \"1.5s\" is not a step in seconds"},
        BadLine{"idle\n", "script line 1: idle needs a whole number of requests, 0 or more"},
        BadLine{"idle -2\n", "script line 1: idle needs a whole number of requests, 0 or more"},
        BadLine{"idle 2x\n", "script line 1: idle needs a whole number of requests, 0 or more"},
        BadLine{"snap\n", "script line 1: snap needs a file name"},
        BadLine{"text   \n", "script line 1: text needs a file name"},
        BadLine{"type \xFF\n", "script line 1: the text to type is not UTF-8"},
        BadLine{"type \xE2\x82\xAC\n",
                "script line 1: the text to type holds a character that has no key"}));

}  // namespace
}  // namespace dotveil
