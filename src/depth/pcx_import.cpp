// Importing a PCX depth picture as a new data set: choose it, show it, read the screen back into
// the two plane files, ask for a description and write the descriptor.
#include "depth/pcx_import.h"

#include <optional>
#include <string>

#include "depth/data_set_files.h"
#include "depth/file_chooser.h"
#include "depth/pcx_reader.h"

namespace dotveil {

namespace {

constexpr int kBlanksBeforePrompt = 3;
constexpr int kBlanksAfterPrompt = 2;

// Reads screen rows first..last into the same rows of the picture, blanking them.
void CaptureRows(Device& device, DepthPicture& picture, int first_row, int last_row) {
  for (int y = first_row; y <= last_row; ++y)
    for (int x = 0; x < kPlaneColumns; ++x) {
      picture.at(x, y) = static_cast<std::int16_t>(device.ReadPixel(x, y));
      device.PlotPixel(x, y, 0);
    }
}

std::string AskForDescription(Device& device) {
  device.SetScreenMode(ScreenMode::Graphics640x480);
  device.ClearScreen();
  for (int k = 0; k < kBlanksBeforePrompt; ++k) device.PrintText("", TextEnding::LineEnd);
  device.PrintText("Type a description (Only up to 35 letters) :", TextEnding::LineEnd);
  for (int k = 0; k < kBlanksAfterPrompt; ++k) device.PrintText("", TextEnding::LineEnd);
  return device.ReadKeyboardLine("", false);
}

}  // namespace

void CaptureDepthPlanes(Device& device, std::string_view plane1_name,
                        std::string_view plane2_name) {
  DepthPicture picture;
  // The upper half runs to picture row 100, which is read and blanked but never stored; plane 1
  // is written before the lower half is read.
  CaptureRows(device, picture, 0, kPictureMiddleRow);
  SaveDepthPlane(device, plane1_name, UpperPlaneOf(picture));
  CaptureRows(device, picture, kPlane2FirstPictureRow, kPictureRows - 1);
  SaveDepthPlane(device, plane2_name, LowerPlaneOf(picture));
}

void ProcessPcxFile(Device& device, DataSet& current, std::int16_t& end_of_file) {
  const std::optional<std::string> chosen =
      ChooseFile(device, current, end_of_file, ChooserVariant::PcxPicture);
  if (!chosen) return;

  ShowPcxPicture(device, *chosen);

  // The names change at once; the description stays until the new one is typed.
  const DataSet named = DeriveDataSetNames(BaseNameOf(*chosen));
  current.file_name = named.file_name;
  current.plane_names = named.plane_names;
  CaptureDepthPlanes(device, current.plane_names[0], current.plane_names[1]);

  current.description = AskForDescription(device);
  CutDescription(current.description);
  WriteDataSetDescriptor(device, current.file_name, current);
}

}  // namespace dotveil
