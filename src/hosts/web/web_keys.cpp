#include "hosts/web/web_keys.h"

#include <optional>
#include <string_view>

#include "hosts/common/named_keys.h"

namespace dotveil {

namespace {

constexpr std::string_view kEnterName = "Enter";
constexpr std::string_view kPrintScreenName = "PrintScreen";

}  // namespace

WebKeyMeaning MeaningOfKeyDown(const WebKeyDown& event) {
  using Kind = WebKeyMeaning::Kind;
  if (event.key == kPrintScreenName) return {Kind::ScreenPicture, {}};
  if (event.key == kEnterName && event.alt) return {Kind::FullScreenToggle, {}};
  for (const NamedKey& named : NamedKeys())
    if (!named.browser_name.empty() && event.key == named.browser_name)
      return {Kind::ProgramKey, named.key};
  // Ctrl and Meta with a character are the browser's shortcuts; they type no text in the
  // window either.
  if (event.ctrl || event.meta) return {};
  // A named key ("Shift", "Dead", "Unidentified") is more than one character; a character
  // that code page 437 lacks types nothing.
  const std::optional<char> typed = SingleCp437Character(event.key);
  if (!typed) return {};
  return {Kind::ProgramKey, CharKey(*typed)};
}

}  // namespace dotveil
