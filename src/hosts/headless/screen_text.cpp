/*
 * Reads the screen cell by cell, with rows and columns counted from 1, into one UTF-8 string that
 * can be returned or written to a file.
 */
#include "hosts/headless/screen_text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "device/cp437.h"
#include "files/replace_file.h"

namespace dotveil {

std::string ScreenText(const Screen& screen) {
  const ModeGeometry& geometry = screen.geometry();
  std::string text;
  for (int row = 1; row <= geometry.text_rows; ++row) {
    for (int column = 1; column <= geometry.text_columns; ++column)
      text += Cp437ToUtf8(screen.CellCharacter(row, column));
    text += '\n';
  }
  return text;
}

void WriteScreenText(const Screen& screen, const std::filesystem::path& path) {
  const std::string text = ScreenText(screen);
  // The callback reports an empty string for success and the system's reason for a short write.
  WriteFileReplacing(path, [&](std::FILE* file) {
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return written ? std::string() : std::string(std::strerror(errno));
  });
}

}  // namespace dotveil
