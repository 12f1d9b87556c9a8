// What the page script calls in the program: adding a user's file to the working folder.
#include <emscripten.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "hosts/web/user_files.h"

// Adds size bytes as the file name to the working folder. Returns "" when it was added, else
// the reason, valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* dotveil_add_user_file(const char* name,
                                                                   const std::uint8_t* bytes,
                                                                   int size) {
  static std::string refusal;
  refusal = dotveil::AddUserFile(std::filesystem::current_path(), name,
                                 std::span<const std::uint8_t>(bytes, static_cast<std::size_t>(size)));
  return refusal.c_str();
}
