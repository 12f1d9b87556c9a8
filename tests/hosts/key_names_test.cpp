// Key names of headless scripts and the key values the program receives for them.
#include "hosts/headless/key_names.h"

#include <gtest/gtest.h>

#include <string>

namespace dotveil {
namespace {

// Both members are std::string because the values of cursor and function keys begin with a zero
// byte, which would end a C string.
struct NamedKeyCase {
  std::string name;
  Key key;
};

// Test names show the key name, bytes beyond ASCII as hex.
void PrintTo(const NamedKeyCase& named, std::ostream* out) {
  // Taken as unsigned char so that bytes above 127 are not negative, either in the comparison or
  // in the hex output.
  for (unsigned char c : named.name)
    if (c > ' ' && c < 127)
      *out << c;
    else
      *out << "\\x" << std::hex << static_cast<int>(c) << std::dec;
}

class KeyNameTest : public ::testing::TestWithParam<NamedKeyCase> {};

// Names of several letters match in either case, as "enter" and "ESC" show, while a single letter
// keeps its own. F1 to F10 run from ';' (59) to 'D' (68), but F11 and F12 are 133 and 134, so one
// offset cannot serve all twelve.
TEST_P(KeyNameTest, GivesTheKeyboardsValue) {
  const std::optional<Key> key = KeyFromName(GetParam().name);
  // Must stop the test, since the next line reads through the optional.
  ASSERT_TRUE(key) << GetParam().name;
  EXPECT_EQ(*key, GetParam().key) << GetParam().name;
}

// Cursor and function keys are character 0 and the PC scan character.
INSTANTIATE_TEST_SUITE_P(
    Names, KeyNameTest,
    ::testing::Values(
        NamedKeyCase{"a", "a"}, NamedKeyCase{"Z", "Z"}, NamedKeyCase{"1", "1"},
        NamedKeyCase{",", ","}, NamedKeyCase{"#", "#"},
        NamedKeyCase{"\xC3\xA9", std::string(1, static_cast<char>(0x82))},  // é
        NamedKeyCase{"Enter", "\r"}, NamedKeyCase{"Esc", "\x1B"}, NamedKeyCase{"Backspace", "\b"},
        NamedKeyCase{"Tab", "\t"}, NamedKeyCase{"Space", " "}, NamedKeyCase{"enter", "\r"},
        NamedKeyCase{"ESC", "\x1B"}, NamedKeyCase{"Up", std::string("\0H", 2)},
        NamedKeyCase{"Down", std::string("\0P", 2)}, NamedKeyCase{"Left", std::string("\0K", 2)},
        NamedKeyCase{"Right", std::string("\0M", 2)}, NamedKeyCase{"Home", std::string("\0G", 2)},
        NamedKeyCase{"End", std::string("\0O", 2)}, NamedKeyCase{"PgUp", std::string("\0I", 2)},
        NamedKeyCase{"PgDn", std::string("\0Q", 2)}, NamedKeyCase{"Ins", std::string("\0R", 2)},
        NamedKeyCase{"Del", std::string("\0S", 2)}, NamedKeyCase{"F1", std::string("\0;", 2)},
        NamedKeyCase{"F2", std::string("\0<", 2)}, NamedKeyCase{"F9", std::string("\0C", 2)},
        NamedKeyCase{"F10", std::string("\0D", 2)},
        NamedKeyCase{"F11", std::string{'\0', static_cast<char>(133)}},
        NamedKeyCase{"F12", std::string{'\0', static_cast<char>(134)}}));

// A blank has to be written as Space, and F0 and F13 lie just outside the function keys. The last
// name is a single valid character, the euro sign, but code page 437 has no byte for it.
TEST(KeyNameTest, RefusesWhatIsNotOneKey) {
  for (const char* name : {"", " ", "ab", "F0", "F13", "Return", "\x01", "\x7F", "\xE2\x82\xAC"})
    EXPECT_FALSE(KeyFromName(name)) << "\"" << name << "\"";
}

}  // namespace
}  // namespace dotveil
