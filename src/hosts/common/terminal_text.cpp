/*
 * Walks the text one UTF-8 sequence at a time, copying what may be printed and escaping the rest
 * byte by byte. The lead byte only proposes a length; DecodeUtf8 decides whether those bytes form
 * one character.
 */
#include "hosts/common/terminal_text.h"

#include <optional>

#include "device/utf8.h"

namespace dotveil {

namespace {

constexpr char32_t kDelete = 0x7F;
constexpr char32_t kLastC1Control = 0x9F;
constexpr std::size_t kLongestSequence = 4;

bool IsControl(char32_t code_point) {
  // The C1 range matters too: terminals can take U+009B as the start of an escape sequence.
  return code_point < U' ' || (code_point >= kDelete && code_point <= kLastC1Control);
}

// The length of the UTF-8 sequence a lead byte starts, 0 for a byte that starts none.
std::size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return kLongestSequence;
  return 0;
}

void AppendEscaped(std::string& out, unsigned char byte) {
  constexpr const char* kHexDigits = "0123456789ABCDEF";
  out += "\\x";
  out += kHexDigits[byte >> 4];
  out += kHexDigits[byte & 0x0F];
}

}  // namespace

// A backslash already in the text is copied unchanged, so the result is for reading, not for
// decoding back.
std::string ForTerminal(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = SequenceLength(lead);
    std::optional<std::u32string> decoded;
    // The length test leaves a sequence cut off by the end of the text undecoded, so its bytes are
    // escaped.
    if (length != 0 && text.size() - at >= length) decoded = DecodeUtf8(text.substr(at, length));
    if (decoded && decoded->size() == 1 && !IsControl(decoded->front())) {
      out += text.substr(at, length);
      at += length;
    } else if (decoded && decoded->size() == 1) {
      // A control character: each of its bytes escaped.
      for (std::size_t k = 0; k < length; ++k)
        AppendEscaped(out, static_cast<unsigned char>(text[at + k]));
      at += length;
    } else {
      // Only one byte is consumed, so a good character after a bad byte survives: the bytes C3 41
      // become "\xC3" followed by "A".
      AppendEscaped(out, lead);
      ++at;
    }
  }
  return out;
}

}  // namespace dotveil
