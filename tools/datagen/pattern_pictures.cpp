// The preview pictures of the three pattern kinds: each is a piece of a pattern made by the
// program's own generator, the size of the menu's preview box.
#include <vector>

#include "pattern/pattern_generators.h"
#include "pattern/pattern_preview.h"
#include "pictures.h"

namespace dotveil::datagen {

namespace {

constexpr int kPreviewWidthPx = kPreviewRight - kPreviewLeft + 1;
constexpr int kPreviewHeightPx = kPreviewBottom - kPreviewTop + 1;
// A piece from the lower rows, where the patterns spread over yellows and blues alike.
constexpr int kPieceLeft = 0;
constexpr int kPieceTop = 360;

}  // namespace

void MakePatternFiles(Device& device, PaletteTable& table) {
  for (int kind = 1; kind <= 3; ++kind) {
    BuildPattern(device, table, kind);
    std::vector<std::int16_t> preview(kPreviewBufferWords, 0);
    device.CaptureBlock(kPieceLeft, kPieceTop, kPieceLeft + kPreviewWidthPx - 1,
                        kPieceTop + kPreviewHeightPx - 1, preview, 0);
    device.SaveMemoryImage(PatternFileName(kind), AsBytes(std::span<const std::int16_t>(preview)),
                           0, BlockImageBytes(kPreviewWidthPx, kPreviewHeightPx, true));
  }
}

}  // namespace dotveil::datagen
