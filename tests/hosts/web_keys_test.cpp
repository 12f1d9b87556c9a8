// The web page's keyboard table: browser key names and typed characters as the program's keys,
// the page's own keys (Alt+Enter, Print Screen), and the keys the browser keeps.
#include <gtest/gtest.h>

#include <string>

#include "hosts/web/web_keys.h"

namespace dotveil {
namespace {

using Kind = WebKeyMeaning::Kind;

struct KeyCase {
  WebKeyDown event;
  Kind kind;
  Key key;
};

class WebKeysTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(WebKeysTest, MeansTheKeyOfTheTable) {
  const KeyCase& c = GetParam();
  const WebKeyMeaning meaning = MeaningOfKeyDown(c.event);
  EXPECT_EQ(meaning.kind, c.kind);
  EXPECT_EQ(meaning.key, c.key);
}

WebKeyDown Plain(std::string key) { return {std::move(key)}; }
WebKeyDown WithCtrl(std::string key) { return {std::move(key), true, false, false}; }
WebKeyDown WithAlt(std::string key) { return {std::move(key), false, true, false}; }
WebKeyDown WithMeta(std::string key) { return {std::move(key), false, false, true}; }

INSTANTIATE_TEST_SUITE_P(
    Keys, WebKeysTest,
    ::testing::Values(
        KeyCase{Plain("Enter"), Kind::ProgramKey, CharKey(key_char::kEnter)},
        KeyCase{Plain("Escape"), Kind::ProgramKey, CharKey(key_char::kEscape)},
        KeyCase{Plain("Backspace"), Kind::ProgramKey, CharKey(key_char::kBackspace)},
        KeyCase{Plain("Tab"), Kind::ProgramKey, CharKey(key_char::kTab)},
        KeyCase{Plain("ArrowUp"), Kind::ProgramKey, ScanKey(scan::kUp)},
        KeyCase{Plain("ArrowDown"), Kind::ProgramKey, ScanKey(scan::kDown)},
        KeyCase{Plain("PageDown"), Kind::ProgramKey, ScanKey(scan::kPageDown)},
        KeyCase{Plain("Delete"), Kind::ProgramKey, ScanKey(scan::kDelete)},
        KeyCase{Plain("F1"), Kind::ProgramKey, ScanKey(scan::kF1)},
        KeyCase{Plain("F10"), Kind::ProgramKey, ScanKey(scan::kF10)},
        KeyCase{Plain("F12"), Kind::ProgramKey, ScanKey(scan::kF12)},
        // Named keys keep their meaning under Ctrl, as in the window.
        KeyCase{WithCtrl("ArrowUp"), Kind::ProgramKey, ScanKey(scan::kUp)},
        // Characters as typed, in code page 437.
        KeyCase{Plain("a"), Kind::ProgramKey, CharKey('a')},
        KeyCase{Plain("Y"), Kind::ProgramKey, CharKey('Y')},
        KeyCase{Plain("1"), Kind::ProgramKey, CharKey('1')},
        KeyCase{Plain(" "), Kind::ProgramKey, CharKey(' ')},
        KeyCase{Plain("\xC3\xA9"), Kind::ProgramKey, CharKey(static_cast<char>(0x82))},  // é
        KeyCase{WithAlt("a"), Kind::ProgramKey, CharKey('a')},
        // The page's own keys.
        KeyCase{WithAlt("Enter"), Kind::FullScreenToggle, {}},
        KeyCase{Plain("PrintScreen"), Kind::ScreenPicture, {}},
        // What types nothing stays the browser's.
        KeyCase{WithCtrl("r"), Kind::None, {}},
        KeyCase{WithMeta("c"), Kind::None, {}},
        KeyCase{Plain("Shift"), Kind::None, {}},
        KeyCase{Plain("Dead"), Kind::None, {}},
        KeyCase{Plain("Unidentified"), Kind::None, {}},
        KeyCase{Plain(""), Kind::None, {}},
        KeyCase{Plain("\xE2\x82\xAC"), Kind::None, {}},  // € is not in code page 437
        KeyCase{Plain("\xFF"), Kind::None, {}}));        // not UTF-8

}  // namespace
}  // namespace dotveil
