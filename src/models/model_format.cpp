/*
 * One table pairs each format with its lower-case extension, and both lookups scan it, so the two
 * directions cannot disagree.
 */
#include "models/model_format.h"

#include <array>
#include <string>
#include <utility>

namespace dotveil {

namespace {

constexpr std::array<std::pair<ModelFormat, std::string_view>, 7> kExtensions = {{
    {ModelFormat::kObj, "obj"},
    {ModelFormat::kStl, "stl"},
    {ModelFormat::kPly, "ply"},
    {ModelFormat::kGltf, "gltf"},
    {ModelFormat::kGlb, "glb"},
    {ModelFormat::k3mf, "3mf"},
    {ModelFormat::kOff, "off"},
}};

}  // namespace

std::optional<ModelFormat> ModelFormatOf(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  // To std::filesystem neither "model" nor ".obj" has an extension, so both end here. Past this
  // line the extension starts with its dot, which the table leaves out.
  if (extension.empty()) return std::nullopt;
  extension.erase(0, 1);
  // ASCII case only, the same in every locale.
  for (char& c : extension)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  for (const auto& [format, name] : kExtensions)
    if (extension == name) return format;
  return std::nullopt;
}

std::string_view ExtensionOf(ModelFormat format) {
  for (const auto& [known, name] : kExtensions)
    if (known == format) return name;
  // Reached only by a value outside the enumerators, since the table holds all seven.
  return {};
}

Up DefaultUp(ModelFormat format) {
  return format == ModelFormat::kStl || format == ModelFormat::k3mf ? Up::kZ : Up::kY;
}

}  // namespace dotveil
