#include "hosts/batch/depth_input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "depth/pcx_import.h"
#include "depth/pcx_reader.h"
#include "hosts/batch/batch_host.h"
#include "hosts/batch/input_error.h"
#include "hosts/batch/png_depth_map.h"
#include "hosts/batch/scratch_folder.h"

namespace dotveil {

namespace {

// The base name under which a PCX picture is imported in the temporary folder.
constexpr const char* kScratchBaseName = "DEPTH";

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

DepthPlanes LoadPcxInput(const std::filesystem::path& path) {
  CheckReadableFile(path);
  ScratchFolder scratch;
  const DataSet names = DeriveDataSetNames(kScratchBaseName);
  const std::string picture_name = std::string(kScratchBaseName) + ".PCX";
  std::error_code error;
  std::filesystem::copy_file(path, scratch.path() / picture_name, error);
  if (error) throw InputError("cannot be read: " + error.message());

  BatchHost host;
  Device device(host, scratch.path());
  try {
    ShowPcxPicture(device, picture_name);
    CaptureDepthPlanes(device, names.plane_names[0], names.plane_names[1]);
    DepthPlanes planes;
    planes.plane2 = LoadDepthPlane(device, names.plane_names[1]);
    planes.plane1 = LoadDepthPlane(device, names.plane_names[0]);
    return planes;
  } catch (const DeviceError& failure) {
    throw InputError(
        DescribeFileError("the picture's planes in the temporary folder " + scratch.path().string(),
                          failure.number()));
  }
}

}  // namespace

DepthInputKind KindOfDepthInput(const std::filesystem::path& path) {
  const std::string extension = LowerCase(path.extension().string());
  if (extension == ".rds") return DepthInputKind::DataSet;
  if (extension == ".pcx") return DepthInputKind::PcxPicture;
  if (extension == ".png") return DepthInputKind::PngDepthMap;
  return DepthInputKind::Unknown;
}

DepthPlanes LoadDepthInput(const std::filesystem::path& path) {
  switch (KindOfDepthInput(path)) {
    case DepthInputKind::DataSet:
      return LoadDataSetInput(path);
    case DepthInputKind::PcxPicture:
      return LoadPcxInput(path);
    case DepthInputKind::PngDepthMap:
      return PlanesOfPicture(ReadPngDepthMap(path));
    case DepthInputKind::Unknown:
      break;
  }
  throw InputError(
      "not a depth input: give a data set NAME.RDS, a PCX picture NAME.PCX or a "
      "PNG depth map NAME.png");
}

}  // namespace dotveil
