// dotveil-icongen OUTDIR: draws the program's icon with its own device layer and writes it as
// an icon theme lays icons out: OUTDIR/hicolor/NxN/apps/dotveil.png for each size, and
// OUTDIR/hicolor/scalable/apps/dotveil.svg.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "common/command_line.h"
#include "device/frame.h"
#include "pictures/frame_png.h"
#include "icon_picture.h"
#include "icon_svg.h"
#include "still_host.h"

namespace {

namespace fs = std::filesystem;
using dotveil::icongen::IconPicture;

constexpr const char* kIconName = "dotveil";
// Every size is a whole multiple of the drawn one, so each pixel stays a sharp square.
constexpr int kFactors[] = {1, 2, 3, 4, 8, 16};

fs::path ThemeFolder(const fs::path& out, const std::string& size) {
  const fs::path folder = out / "hicolor" / size / "apps";
  fs::create_directories(folder);
  return folder;
}

void WritePng(const IconPicture& icon, const fs::path& out) {
  const std::string size = std::to_string(icon.size_px);
  dotveil::Frame frame;
  frame.width_px = icon.size_px;
  frame.height_px = icon.size_px;
  frame.pixels = icon.pixels;
  frame.palette = icon.palette;
  dotveil::WriteFramePng(frame,
                         ThemeFolder(out, size + "x" + size) / (std::string(kIconName) + ".png"));
}

void WriteSvg(const IconPicture& icon, const fs::path& out) {
  const fs::path path = ThemeFolder(out, "scalable") / (std::string(kIconName) + ".svg");
  std::ofstream file(path, std::ios::binary);
  file << dotveil::icongen::IconSvg(icon);
  file.close();
  if (!file) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

int main(int argc, char** argv) {
  const dotveil::tools::ToolArguments arguments = dotveil::tools::ReadToolArguments(
      argc, argv,
      {"dotveil-icongen", "OUTDIR",
       "Draws Dotveil's icon with the program's device layer and writes it into OUTDIR as PNG\n"
       "pictures of the icon theme's sizes and as SVG.\n"},
      std::cout, std::cerr);
  if (arguments.exit_status) return *arguments.exit_status;
  try {
    const fs::path out = arguments.operands.front();
    dotveil::datagen::StillHost host;
    dotveil::Device device(host, out);
    const IconPicture icon = dotveil::icongen::DrawIcon(device);
    for (const int factor : kFactors) WritePng(dotveil::icongen::Enlarged(icon, factor), out);
    WriteSvg(icon, out);
  } catch (const std::exception& failure) {
    std::cerr << "dotveil-icongen: " << failure.what() << '\n';
    return 1;
  }
  return 0;
}
