// dotveil-datagen OUTDIR: draws the data files that go with the program ("dotveil.dat",
// "vis.dat" and the three pattern files) with the program's own device layer and generators,
// and writes them into OUTDIR.
#include <filesystem>
#include <iostream>

#include "common/command_line.h"
#include "device/device.h"
#include "palette/palette_table.h"
#include "pictures.h"
#include "still_host.h"

int main(int argc, char** argv) {
  const dotveil::tools::ToolArguments arguments = dotveil::tools::ReadToolArguments(
      argc, argv,
      {"dotveil-datagen", "OUTDIR",
       "Draws Dotveil's data files (dotveil.dat, vis.dat, dotpat.dat, circpat.dat, squrpat.dat)\n"
       "with the program's own device layer and writes them into OUTDIR (made if missing).\n"},
      std::cout, std::cerr);
  if (arguments.exit_status) return *arguments.exit_status;
  const std::filesystem::path folder = arguments.operands.front();
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  try {
    dotveil::datagen::StillHost host;
    dotveil::Device device(host, folder);
    dotveil::PaletteTable table;
    dotveil::datagen::MakeBannerFile(device);
    dotveil::datagen::MakeTitleFile(device);
    dotveil::datagen::MakePatternFiles(device, table);
  } catch (const dotveil::DeviceError& error) {
    std::cerr << "dotveil-datagen: device error " << error.number() << " while writing into "
              << folder << "\n";
    return 1;
  } catch (const std::exception& error) {
    std::cerr << "dotveil-datagen: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
