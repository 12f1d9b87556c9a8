// Loading a saved data set: choose its descriptor, make it current, and on request show its
// depth picture from the two plane files.
#include "depth/data_set_loader.h"

#include <optional>
#include <string>
#include <utility>

#include "depth/data_set_files.h"
#include "depth/file_chooser.h"

namespace dotveil {

namespace {

constexpr int kDepthLevels = 16;
constexpr int kUpperPlaneLastRow = 100;
constexpr int kLowerPlaneFirstRow = 100;  // screen row of plane 2 row 0
// The question under the chooser's frame: light grey on black, row 25 from column 2.
constexpr int kQuestionColour = 7;
constexpr int kQuestionBackground = 0;
constexpr int kQuestionRow = 25;
constexpr int kQuestionColumn = 2;

bool AsksForPicture(const std::string& answer) {
  return !answer.empty() && AsciiUpper(answer[0]) == 'Y';
}

}  // namespace

void SetDepthRamp(Device& device) {
  for (int k = 0; k < kDepthLevels; ++k) {
    const auto level = static_cast<std::int16_t>(kDepthRampStep * k);
    device.SetPaletteEntry(static_cast<std::int16_t>(k), level, level, 0);
  }
}

void LoadDataSet(Device& device, DataSet& current, std::int16_t& end_of_file) {
  const std::optional<std::string> chosen =
      ChooseFile(device, current, end_of_file, ChooserVariant::DataSet);
  if (!chosen) return;

  // A descriptor with fewer than five lines must not leave the new name beside the planes of
  // the data set that was current before: what it lacks comes from its own base name.
  DataSet set = DeriveDataSetNames(BaseNameOf(*chosen));
  set.file_name = *chosen;
  ReadDataSetDescriptor(device, *chosen, set);
  CutDescription(set.description);
  current = std::move(set);

  device.SetTextColour(kQuestionColour, kQuestionBackground);
  device.SetTextPosition(kQuestionRow, kQuestionColumn);
  const std::string answer = device.ReadKeyboardLine("Display Picture ? ", false);
  if (AsksForPicture(answer)) ShowDataSetPicture(device, current);
}

void ShowDataSetPicture(Device& device, const DataSet& set) {
  device.SetScreenMode(ScreenMode::Graphics320x200);
  SetDepthRamp(device);
  device.ClearScreen();
  {
    const DepthPlane upper = LoadDepthPlane(device, set.plane_names[0]);
    for (int y = 0; y <= kUpperPlaneLastRow; ++y)
      for (int x = 0; x < kPlaneColumns; ++x) device.PlotPixel(x, y, upper.at(x, y));
  }
  {
    const DepthPlane lower = LoadDepthPlane(device, set.plane_names[1]);
    for (int y = kLowerPlaneFirstRow; y < kPictureRows; ++y)
      for (int x = 0; x < kPlaneColumns; ++x)
        device.PlotPixel(x, y, lower.at(x, y - kLowerPlaneFirstRow));
  }
  device.WaitForKey();
}

}  // namespace dotveil
