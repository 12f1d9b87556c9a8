// Keys as the menus compare them: ASCII letters upper-cased, everything else kept.
#include "device/keys.h"

#include <gtest/gtest.h>

namespace dotveil {
namespace {

TEST(AsciiUpperTest, UpperCasesTheLetterOfAnOrdinaryKeyOnly) {
  struct Case {
    Key key;
    Key expected;
  };
  const Case cases[] = {
      {CharKey('a'), CharKey('A')},
      {CharKey('z'), CharKey('Z')},
      {CharKey('Q'), CharKey('Q')},
      {CharKey('1'), CharKey('1')},
      {CharKey('{'), CharKey('{')},  // the character after 'z'
      {CharKey('`'), CharKey('`')},  // the character before 'a'
      {CharKey(static_cast<char>(0xE1)), CharKey(static_cast<char>(0xE1))},  // not ASCII
      {CharKey(key_char::kEnter), CharKey(key_char::kEnter)},
      // A scan character is no letter, even where its code is one.
      {ScanKey('s'), ScanKey('s')},
      {ScanKey(scan::kUp), ScanKey(scan::kUp)},
      {Key(), Key()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.key));
    EXPECT_EQ(AsciiUpper(c.key), c.expected);
  }
}

TEST(AsciiUpperTest, CharactersChangeOnlyFromAToZ) {
  for (int code = 0; code < 256; ++code) {
    const char c = static_cast<char>(code);
    const bool lower = code >= 'a' && code <= 'z';
    EXPECT_EQ(AsciiUpper(c), lower ? static_cast<char>(code - 32) : c) << code;
  }
}

}  // namespace
}  // namespace dotveil
