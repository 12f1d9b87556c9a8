// The model formats read, known by the file's extension, and the axis each calls up.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace dotveil {

enum class ModelFormat { kObj, kStl, kPly, kGltf, kGlb, k3mf, kOff };

// Which of a model's axes points up on the picture. With Y up, +Z points toward the viewer; with
// Z up (3-D printing's convention), the front faces -Y.
enum class Up { kY, kZ };

// The format of a file by its extension, in any case; nullopt when it is none of them.
std::optional<ModelFormat> ModelFormatOf(const std::filesystem::path& path);

// The extension assimp knows the format by (without the dot, lower case).
std::string_view ExtensionOf(ModelFormat format);

// Y for OBJ, PLY, glTF, GLB and OFF; Z for STL and 3MF.
Up DefaultUp(ModelFormat format);

}  // namespace dotveil
