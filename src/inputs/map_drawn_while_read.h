// A PNG depth map drawn by the linked method at its own size into an indexed PNG, its rows drawn
// in bands on the other cores while the map is still being decoded, so the two overlap and the
// map's depths are never held whole. The file is the one RenderLinkedPicture and
// WriteLinkedPicture make of the same map, byte for byte.
#pragma once

#include <filesystem>

#include "classic/classic_picture.h"
#include "files/replace_file.h"
#include "linked/linked_render.h"

namespace dotveil {

// Whether a map is drawn this way with these settings: pattern colours (no texture, no
// oversampling, not tileable nor magnified) at the map's own size.
bool DrawnWhileRead(const LinkedSettings& settings);

// Draws the map and writes its file, not yet on disk: the replacement's Complete() puts it there
// and names it, once the map and the picture are let go. Throws InputError for a map that cannot
// be read or drawn, std::runtime_error when the file cannot be written; no file appears then.
PendingReplacement StartLinkedPngMapFile(const std::filesystem::path& map,
                                         const LinkedSettings& settings,
                                         const RenderSettings& pattern,
                                         const std::filesystem::path& output);

}  // namespace dotveil
