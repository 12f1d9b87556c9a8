#include "classic/classic_inputs.h"

#include <string>

#include "classic/memory_host.h"
#include "depth/data_set_files.h"
#include "depth/pcx_reader.h"
#include "files/input_error.h"

namespace dotveil {

namespace {

DepthPlane LoadPlane(Device& device, const std::string& plane_name) {
  try {
    return LoadDepthPlane(device, plane_name);
  } catch (const DeviceError& failure) {
    throw InputError(DescribeFileError("plane file " + plane_name, failure.number()));
  }
}

}  // namespace

DepthPlanes LoadDataSetInput(const std::filesystem::path& path) {
  CheckReadableFile(path);
  MemoryHost host;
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
DepthPlanes LoadPcxInput(file_io::UniqueFd picture, const std::filesystem::path& folder) {
  MemoryHost host;
  // The device never opens a file by name here; its folder is only where it would.
  Device device(host, folder);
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

}  // namespace dotveil
