// The pattern choice of the main menu: stepping the kind through dots, circles and squares, and
// drawing the preview picture of the current kind from its pattern file into the preview box.
#include "pattern/pattern_preview.h"

#include <iterator>
#include <vector>

namespace dotveil {

namespace {

constexpr int kFirstKind = 1;
constexpr int kKindCount = static_cast<int>(std::size(kPatternFileNames));
// The dot preview also clears a wider area, from column 400 to 630 over the box's lower rows.
constexpr int kDotClearLeft = 400, kDotClearTop = 178, kDotClearRight = 630;

}  // namespace

const char* PatternFileName(int pattern_kind) {
  if (pattern_kind < kFirstKind || pattern_kind >= kFirstKind + kKindCount) return nullptr;
  return kPatternFileNames[pattern_kind - kFirstKind];
}

void ChangePattern(Device& device, std::int16_t& pattern_kind) {
  // 1, 2, 3, 1, ...; a kind out of that range starts again from dots.
  ++pattern_kind;
  if (pattern_kind < kFirstKind || pattern_kind >= kFirstKind + kKindCount)
    pattern_kind = kFirstKind;
  ShowPatternPreview(device, pattern_kind);
}

void ShowPatternPreview(Device& device, int pattern_kind) {
  std::vector<std::int16_t> preview(kPreviewBufferWords);
  device.DrawLine(kPreviewLeft, kPreviewTop, kPreviewRight, kPreviewBottom, 0,
                  LineShape::FilledBox);
  const char* file_name = PatternFileName(pattern_kind);
  if (!file_name) return;  // no such kind: the box stays clear
  // A file longer than the preview buffer is refused by the load (error 54), never overruns it.
  device.LoadMemoryImage(file_name, AsBytes(std::span<std::int16_t>(preview)), 0);
  if (pattern_kind == kFirstKind)
    device.DrawLine(kDotClearLeft, kDotClearTop, kDotClearRight, kPreviewBottom, 0,
                    LineShape::FilledBox);
  device.DrawBlock(kPreviewLeft, kPreviewTop, preview, 0, BlockAction::BlockReplace);
}

}  // namespace dotveil
