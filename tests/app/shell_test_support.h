// What the shell's tests share: a device on a fresh folder with a host that lets the test look at
// the screen each time the program asks for a key, small data files written by the test itself,
// and readers for the text cells and the highlight box.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/banner.h"
#include "app/menu_screen.h"
#include "app/program.h"
#include "device/device.h"
#include "pattern/pattern_preview.h"
#include "support/temp_folder.h"
#include "support/test_host.h"
#include "support/memory_image_bytes.h"

namespace dotveil::testing {

// TestHost that first lets the test look at the device whenever the program asks for a key.
class WatchingHost : public TestHost {
 public:
  std::function<void()> on_request;
  void RequestKeys(KeyQueue& keys) override {
    if (on_request) on_request();
    TestHost::RequestKeys(keys);
  }
};

inline Key Up() { return ScanKey(scan::kUp); }
inline Key Down() { return ScanKey(scan::kDown); }
inline Key Enter() { return CharKey(key_char::kEnter); }
inline Key F10() { return ScanKey(scan::kF10); }

// A memory-image file: 0xFD, segment and offset 0, the length, then the data.
inline std::vector<std::uint8_t> MemoryImage(const std::vector<std::uint8_t>& data) {
  return dotveil::testing::MemoryImageBytes(static_cast<std::uint16_t>(data.size()), data);
}

using PixelRule = std::function<int(int x, int y)>;

// A block image of the 16-colour screen: width w, height h, then per pixel row four plane rows
// of bit k of each colour, eight pixels to a byte, leftmost in the top bit.
inline std::vector<std::uint8_t> Block16(int width, int height, const PixelRule& colour) {
  std::vector<std::uint8_t> data = {
      static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(width >> 8),
      static_cast<std::uint8_t>(height), static_cast<std::uint8_t>(height >> 8)};
  const int row_bytes = (width + 7) / 8;
  for (int y = 0; y < height; ++y)
    for (int plane = 0; plane < 4; ++plane)
      for (int b = 0; b < row_bytes; ++b) {
        std::uint8_t byte = 0;
        for (int bit = 0; bit < 8; ++bit) {
          const int x = 8 * b + bit;
          if (x < width && ((colour(x, y) >> plane) & 1))
            byte |= static_cast<std::uint8_t>(0x80 >> bit);
        }
        data.push_back(byte);
      }
  return data;
}

// A block image of the 256-colour screen: width field 8 w, height, one byte per pixel.
inline std::vector<std::uint8_t> Block256(int width, int height, const PixelRule& colour) {
  const int width_field = 8 * width;
  std::vector<std::uint8_t> data = {
      static_cast<std::uint8_t>(width_field), static_cast<std::uint8_t>(width_field >> 8),
      static_cast<std::uint8_t>(height), static_cast<std::uint8_t>(height >> 8)};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) data.push_back(static_cast<std::uint8_t>(colour(x, y)));
  return data;
}

// The test's own data files: a small banner, a small title picture after ten unused bytes, and
// preview pictures of one colour per kind (kind k in colour kPreviewColour[k - 1]).
inline constexpr int kBannerTestWidth = 12, kBannerTestHeight = 5;
inline int BannerTestColour(int x, int y) { return (x + 3 * y) % 16; }
inline constexpr int kTitleTestWidth = 4, kTitleTestHeight = 3;
inline int TitleTestColour(int x, int y) { return 1 + (x * 7 + y * 11) % 31; }
inline constexpr int kPreviewColour[] = {2, 9, 12};

inline void WriteBanner(const TempFolder& folder) {
  folder.Write(kBannerFileName,
               MemoryImage(Block16(kBannerTestWidth, kBannerTestHeight, BannerTestColour)));
}
inline void WriteTitle(const TempFolder& folder) {
  // Words 0 to 4 are not used: they hold something other than 0 here to show it.
  std::vector<std::uint8_t> data = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  const std::vector<std::uint8_t> block =
      Block256(kTitleTestWidth, kTitleTestHeight, TitleTestColour);
  data.insert(data.end(), block.begin(), block.end());
  folder.Write("vis.dat", MemoryImage(data));
}
inline void WritePatternFiles(const TempFolder& folder) {
  const int width = kPreviewRight - kPreviewLeft + 1, height = kPreviewBottom - kPreviewTop + 1;
  for (int kind = 1; kind <= 3; ++kind) {
    const int colour = kPreviewColour[kind - 1];
    folder.Write(PatternFileName(kind),
                 MemoryImage(Block16(width, height, [colour](int, int) { return colour; })));
  }
}
inline void WriteShellFiles(const TempFolder& folder) {
  WriteBanner(folder);
  WriteTitle(folder);
  WritePatternFiles(folder);
}

// The characters of one text row, as written into its cells.
inline std::string RowText(const Screen& screen, int row) {
  std::string text;
  for (int column = 1; column <= screen.geometry().text_columns; ++column)
    text += static_cast<char>(screen.CellCharacter(row, column));
  return text;
}

// Whether the whole outline of the highlight box of selection s shows in colour 15.
inline bool BoxDrawn(const Screen& screen, int s) {
  const int top = kHighlightTop + kHighlightStep * s,
            bottom = kHighlightBottom + kHighlightStep * s;
  for (int x = kHighlightLeft; x <= kHighlightRight; ++x)
    if (screen.ReadPixel(x, top) != 15 || screen.ReadPixel(x, bottom) != 15) return false;
  for (int y = top; y <= bottom; ++y)
    if (screen.ReadPixel(kHighlightLeft, y) != 15 || screen.ReadPixel(kHighlightRight, y) != 15)
      return false;
  return true;
}

// The one selection whose box is drawn, -1 for none or more than one (or not on the menu).
inline int Highlighted(const Screen& screen) {
  if (screen.mode() != ScreenMode::Graphics640x480) return -1;
  int found = -1;
  for (int s = 0; s < 9; ++s)
    if (BoxDrawn(screen, s)) {
      if (found != -1) return -1;
      found = s;
    }
  return found;
}

// A text screen left cleared in light grey on black.
inline bool ClearedLightGrey(const Screen& screen) {
  if (screen.mode() != ScreenMode::Text80x25) return false;
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column) {
      const TextCell& cell = screen.Cell(row, column);
      if (cell.character != ' ' || cell.foreground != 7 || cell.background != 0) return false;
    }
  return true;
}

// A device on a fresh folder, and running the program until it ends or the keys run out.
class ShellTest : public ::testing::Test {
 protected:
  void Queue(std::initializer_list<Key> keys) {
    for (const Key& key : keys) host.QueueKey(key);
  }
  // Runs the program; true when it ran out of keys (still running), false when it ended.
  bool RunUntilKeysRunOut() {
    try {
      end = RunProgram(device);
      return false;
    } catch (const OutOfKeys&) {
      return true;
    }
  }
  const Screen& screen() const { return device.screen(); }

  TempFolder folder;
  WatchingHost host;
  Device device{host, folder.path()};
  ProgramEnd end;
};

}  // namespace dotveil::testing
