#include "hosts/batch/depth_input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "depth/data_set_files.h"
#include "depth/pcx_reader.h"
#include "hosts/batch/batch_host.h"
#include "hosts/batch/input_error.h"
#include "hosts/batch/jpeg_depth_map.h"
#include "hosts/batch/png_depth_map.h"

namespace dotveil {

namespace {

std::string LowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

DepthPlane LoadPlane(Device& device, const std::string& plane_name) {
  try {
    return LoadDepthPlane(device, plane_name);
  } catch (const DeviceError& failure) {
    throw InputError(DescribeFileError("plane file " + plane_name, failure.number()));
  }
}

DepthPlanes LoadDataSetInput(const std::filesystem::path& path) {
  CheckReadableFile(path);
  BatchHost host;
  Device device(host, FolderOf(path));
  DataSet set;
  try {
    ReadDataSetDescriptor(device, path.filename().string(), set);
  } catch (const DeviceError& failure) {
    throw InputError(DescribeFileError("the descriptor", failure.number()));
  }
  for (int plane : {2, 1})
    if (set.plane_names[static_cast<std::size_t>(plane - 1)].empty())
      throw InputError("the descriptor names no plane " + std::to_string(plane) + " file");
  // Plane 2 first, as the drawing loads them.
  DepthPlanes planes;
  planes.plane2 = LoadPlane(device, set.plane_names[1]);
  planes.plane1 = LoadPlane(device, set.plane_names[0]);
  return planes;
}

// Shown from where it lies (only the bytes the picture needs are read) and read back off the
// screen: the picture the import would store, split into the planes as the import splits it.
DepthPlanes LoadPcxInput(const std::filesystem::path& path, std::optional<PcxLayout>* layout) {
  // One open: the layout is read from the descriptor the picture is shown from, so that the
  // name, which may meanwhile name another file, is followed once.
  file_io::UniqueFd picture = OpenInputFile(path);
  if (layout) *layout = ReadPcxLayoutOfFile(picture.get());
  BatchHost host;
  // The device never opens a file by name here; its folder is only where it would.
  Device device(host, FolderOf(path));
  try {
    ShowPcxPicture(device, std::move(picture));
  } catch (const DeviceError& failure) {
    throw InputError(DescribeFileError("the picture", failure.number()));
  }
  DepthPicture shown;
  for (int y = 0; y < kPictureRows; ++y)
    for (int x = 0; x < kPlaneColumns; ++x)
      shown.at(x, y) = static_cast<std::int16_t>(device.ReadPixel(x, y));
  return PlanesOfPicture(shown);
}

}  // namespace

DepthInputKind KindOfDepthInput(const std::filesystem::path& path) {
  const std::string extension = LowerCase(path.extension().string());
  if (extension == ".rds") return DepthInputKind::DataSet;
  if (extension == ".pcx") return DepthInputKind::PcxPicture;
  if (extension == ".png") return DepthInputKind::PngDepthMap;
  if (extension == ".jpg" || extension == ".jpeg") return DepthInputKind::JpegDepthMap;
  return DepthInputKind::Unknown;
}

DepthPlanes LoadDepthInput(const std::filesystem::path& path,
                           std::optional<PcxLayout>* pcx_layout) {
  switch (KindOfDepthInput(path)) {
    case DepthInputKind::DataSet:
      return LoadDataSetInput(path);
    case DepthInputKind::PcxPicture:
      return LoadPcxInput(path, pcx_layout);
    case DepthInputKind::PngDepthMap:
      return PlanesOfPicture(ReadPngDepthMap(path));
    case DepthInputKind::JpegDepthMap:
      return PlanesOfPicture(
          DepthPictureOfPng(ReadJpegGreyPicture(path, PngSampling{kPlaneColumns, kPictureRows})));
    case DepthInputKind::Unknown:
      break;
  }
  throw InputError(
      "not a depth input: give a data set NAME.RDS, a PCX picture NAME.PCX, a PNG depth map "
      "NAME.png or a JPEG depth map NAME.jpg");
}

}  // namespace dotveil
