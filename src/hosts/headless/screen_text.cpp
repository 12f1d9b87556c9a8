#include "hosts/headless/screen_text.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "device/cp437.h"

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
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  bool written = false;
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (out) {
      out.write(text.data(), static_cast<std::streamsize>(text.size()));
      out.close();
      written = static_cast<bool>(out);
    }
  }
  std::string reason = std::strerror(errno);
  std::error_code error;
  if (written) {
    std::filesystem::rename(temporary, path, error);
    if (!error) return;
    reason = error.message();
  }
  std::filesystem::remove(temporary, error);
  throw std::runtime_error("cannot write " + path.string() + ": " + reason);
}

}  // namespace dotveil
