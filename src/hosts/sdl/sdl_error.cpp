/*
 * The reason is read from SDL at construction, so later SDL errors leave the message unchanged.
 */
#include "hosts/sdl/sdl_error.h"

#include <SDL.h>

namespace dotveil {

SdlError::SdlError(const std::string& what) : std::runtime_error(what + ": " + SDL_GetError()) {}

}  // namespace dotveil
