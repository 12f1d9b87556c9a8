/*
 * Sorts an input by its extension and turns it into the two planes. Data sets and PCX pictures
 * have loaders of their own, while PNG and JPEG maps first become one depth picture, which is then
 * split into planes. A kind that has no planes ends in an InputError whose text tells the user
 * what to give instead.
 */
#include "inputs/depth_input.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>

#include "classic/classic_inputs.h"
#include "files/input_error.h"
#include "models/model_format.h"
#include "pictures/jpeg_depth_map.h"
#include "pictures/png_depth_map.h"

namespace dotveil {

namespace {

std::string LowerCase(std::string text) {
  // Each character is taken as unsigned because std::tolower is undefined for most negative
  // values, which a byte of a non-ASCII name can be.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

DepthPlanes LoadPcxPicture(const std::filesystem::path& path, std::optional<PcxLayout>* layout) {
  // One open: the layout is read from the descriptor the picture is shown from, so that the
  // name, which may meanwhile name another file, is followed once.
  file_io::UniqueFd picture = OpenInputFile(path);
  // The layout has to be read before the next line gives the descriptor away.
  if (layout) *layout = ReadPcxLayoutOfFile(picture.get());
  return LoadPcxInput(std::move(picture), FolderOf(path));
}

}  // namespace

DepthInputKind KindOfDepthInput(const std::filesystem::path& path) {
  const std::string extension = LowerCase(path.extension().string());
  if (extension == ".rds") return DepthInputKind::DataSet;
  if (extension == ".pcx") return DepthInputKind::PcxPicture;
  if (extension == ".png") return DepthInputKind::PngDepthMap;
  if (extension == ".jpg" || extension == ".jpeg") return DepthInputKind::JpegDepthMap;
  if (ModelFormatOf(path)) return DepthInputKind::Model;
  return DepthInputKind::Unknown;
}

DepthPlanes LoadDepthInput(const std::filesystem::path& path, DepthInputKind kind,
                           std::optional<PcxLayout>* pcx_layout) {
  switch (kind) {
    case DepthInputKind::DataSet:
      return LoadDataSetInput(path);
    case DepthInputKind::PcxPicture:
      return LoadPcxPicture(path, pcx_layout);
    case DepthInputKind::PngDepthMap:
    case DepthInputKind::JpegDepthMap:
      return PlanesOfPicture(ReadDepthMapPicture(path, kind));
    case DepthInputKind::Model:
      throw InputError("a 3-D model is drawn by the linked drawing only: give --method sirds");
    case DepthInputKind::Unknown:
      // Leaves the switch for the throw below, which also meets a value outside the enum.
      break;
  }
  throw InputError(
      "not a depth input: give a data set NAME.RDS, a PCX picture NAME.PCX, a PNG depth map "
      "NAME.png, a JPEG depth map NAME.jpg or a 3-D model (.obj, .stl, .ply, .gltf, .glb, "
      ".3mf, .off)");
}

DepthPicture ReadDepthMapPicture(const std::filesystem::path& path, DepthInputKind kind) {
  if (kind == DepthInputKind::PngDepthMap) return ReadPngDepthMap(path);
  // The grey picture is asked for at 320 x 200 points, the grid of the depth picture made from it.
  if (kind == DepthInputKind::JpegDepthMap)
    return DepthPictureOfPng(ReadJpegGreyPicture(path, PngSampling{kPlaneColumns, kPictureRows}));
  // Another kind here is a mistake of the calling code, not a bad input file, so it is no
  // InputError.
  throw std::invalid_argument("not a PNG or JPEG depth map");
}

DepthPlanes LoadDepthInput(const std::filesystem::path& path) {
  return LoadDepthInput(path, KindOfDepthInput(path));
}

}  // namespace dotveil
