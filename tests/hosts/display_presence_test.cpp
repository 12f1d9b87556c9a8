// Whether dotveil tries a window: only where SDL is told a video driver or a display is named.
#include "hosts/common/display_presence.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace dotveil {
namespace {

struct DisplayCase {
  const char* what;
  // The rows below fill this in the order video driver, X11 display, Wayland display.
  DisplayEnvironment environment;
  bool tries_the_window;
};

// Null and empty text count alike as not named, and one named value among the three is enough to
// try the window.
TEST(MissingDisplayLineTest, EndsOnlyWhereNoDriverAndNoDisplayIsNamed) {
  const DisplayCase cases[] = {
      {"nothing set", {nullptr, nullptr, nullptr}, false},
      {"all empty", {"", "", ""}, false},
      {"X11 display", {nullptr, ":0", nullptr}, true},
      {"Wayland display", {nullptr, nullptr, "wayland-0"}, true},
      {"both displays", {nullptr, ":1", "wayland-1"}, true},
      {"empty X11, Wayland set", {nullptr, "", "wayland-0"}, true},
      {"a driver, no display", {"offscreen", nullptr, nullptr}, true},
      {"the dummy driver", {"dummy", "", ""}, true},
      {"an empty driver is none", {"", nullptr, nullptr}, false},
  };
  // A returned line means the program ends without a window, so has_value() is the opposite of
  // tries_the_window.
  for (const DisplayCase& c : cases)
    EXPECT_EQ(MissingDisplayLine(c.environment, "dotveil").has_value(), !c.tries_the_window)
        << c.what;
}

TEST(MissingDisplayLineTest, NamesWhatIsMissingAndWhatRunsWithoutIt) {
  // The empty braces leave all three names null, the same state as the row with nothing set.
  const std::optional<std::string> line = MissingDisplayLine({}, "dotveil");
  ASSERT_TRUE(line);
  EXPECT_TRUE(line->starts_with("dotveil: no display")) << *line;
  for (const char* named : {"DISPLAY", "WAYLAND_DISPLAY", "dotveil-headless", "web page"})
    EXPECT_NE(line->find(named), std::string::npos) << named << " in: " << *line;
  // The message must stay on one line, so it may not end with a newline either.
  EXPECT_EQ(line->find('\n'), std::string::npos) << *line;
}

}  // namespace
}  // namespace dotveil
