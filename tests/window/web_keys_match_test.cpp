// The web page sends the program the same key codes as the window for the same keys: each
// browser key name against the SDL key of that key through the window's table. Needs no X server.
#include <gtest/gtest.h>

#include <SDL_keyboard.h>

#include "hosts/sdl/sdl_keys.h"
#include "hosts/web/web_keys.h"

namespace dotveil {
namespace {

// One key under both of its names: the string that MeaningOfKeyDown gets for the page, and the
// code put into SDL_Keysym::sym for the window.
struct SameKey {
  const char* browser_name;
  SDL_Keycode sdl_key;
};

class WebKeysMatchWindowTest : public ::testing::TestWithParam<SameKey> {};

// Runs once for each row below. The expected code comes from KeyFromKeyDown, not from a number
// written here, so the key codes may change as long as both tables change together.
TEST_P(WebKeysMatchWindowTest, GivesTheWindowsKeyCode) {
  SDL_Keysym keysym{};
  keysym.sym = GetParam().sdl_key;
  // A lock modifier is on, with no Shift, Ctrl or Alt. The scancode stays zero, so the table has
  // to find the key without it.
  keysym.mod = KMOD_NUM;
  const std::optional<Key> window_key = KeyFromKeyDown(keysym);
  // Stops the test here, because the optional is dereferenced below.
  ASSERT_TRUE(window_key);
  const WebKeyMeaning page = MeaningOfKeyDown({GetParam().browser_name});
  EXPECT_EQ(page.kind, WebKeyMeaning::Kind::ProgramKey);
  EXPECT_EQ(page.key, *window_key);
}

INSTANTIATE_TEST_SUITE_P(
    NamedKeys, WebKeysMatchWindowTest,
    ::testing::Values(SameKey{"Enter", SDLK_RETURN}, SameKey{"Escape", SDLK_ESCAPE},
                      SameKey{"Backspace", SDLK_BACKSPACE}, SameKey{"Tab", SDLK_TAB},
                      SameKey{"ArrowUp", SDLK_UP}, SameKey{"ArrowDown", SDLK_DOWN},
                      SameKey{"ArrowLeft", SDLK_LEFT}, SameKey{"ArrowRight", SDLK_RIGHT},
                      SameKey{"Home", SDLK_HOME}, SameKey{"End", SDLK_END},
                      SameKey{"PageUp", SDLK_PAGEUP}, SameKey{"PageDown", SDLK_PAGEDOWN},
                      SameKey{"Insert", SDLK_INSERT}, SameKey{"Delete", SDLK_DELETE},
                      SameKey{"F1", SDLK_F1}, SameKey{"F2", SDLK_F2}, SameKey{"F3", SDLK_F3},
                      SameKey{"F4", SDLK_F4}, SameKey{"F5", SDLK_F5}, SameKey{"F6", SDLK_F6},
                      SameKey{"F7", SDLK_F7}, SameKey{"F8", SDLK_F8}, SameKey{"F9", SDLK_F9},
                      SameKey{"F10", SDLK_F10}, SameKey{"F11", SDLK_F11},
                      SameKey{"F12", SDLK_F12}));

// A plain TEST, so it runs once and not for each row. The second flag after "Enter" matches
// KMOD_LALT on the SDL side.
TEST(WebKeysMatchWindowTest, PrintScreenAndAltEnterAreThePagesOwnAsTheWindowsOwn) {
  SDL_Keysym print{};
  print.sym = SDLK_PRINTSCREEN;
  EXPECT_TRUE(IsScreenPictureKey(print));
  EXPECT_EQ(MeaningOfKeyDown({"PrintScreen"}).kind, WebKeyMeaning::Kind::ScreenPicture);
  SDL_Keysym alt_enter{};
  alt_enter.sym = SDLK_RETURN;
  alt_enter.mod = KMOD_LALT;
  EXPECT_TRUE(IsFullScreenToggle(alt_enter));
  EXPECT_EQ(MeaningOfKeyDown({"Enter", false, true, false}).kind,
            WebKeyMeaning::Kind::FullScreenToggle);
}

}  // namespace
}  // namespace dotveil
