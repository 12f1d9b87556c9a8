// dotveil on a web page: the program in the page's canvas, working in a folder of the browser's
// own storage that is laid out at every start as ./run.sh lays out work/.
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/program.h"
#include "device/device.h"
#include "hosts/common/work_folder.h"
#include "hosts/web/browser/web_host.h"

namespace {

// Where the page's files live: kept in the browser's storage between visits.
constexpr const char* kWorkingFolder = "/dotveil";
// Where the page's data files and samples come with it (packed beside the script).
constexpr const char* kDataFolder = "/data";

constexpr const char* kEndedText = "Dotveil has ended. Reload the page to start it again.";

// After an error the screen stays up, so that its message can be read, until a key is pressed.
void WaitForAcknowledgement(dotveil::WebHost& host, dotveil::Device& device) {
  dotveil::KeyQueue& keys = device.keys();
  device.PresentNow();
  const bool quit_noted_before = keys.quit_requested();
  while (keys.empty() && keys.quit_requested() == quit_noted_before) host.WaitForInput(keys);
}

}  // namespace

int main() {
  try {
    dotveil::WebHost host;
    dotveil::ShareAddableLimitsWithPage();
    if (!dotveil::MountPageStorage(kWorkingFolder)) {
      std::filesystem::create_directories(kWorkingFolder);
      dotveil::ShowPageStatus(
          "This browser keeps no files for the page: what you save lasts "
          "until the page is closed.");
    }
    dotveil::LayOutWorkFolder(kWorkingFolder, kDataFolder);
    std::filesystem::current_path(kWorkingFolder);
    dotveil::Device device(host, ".");
    const dotveil::ProgramEnd end = dotveil::RunProgram(device);
    dotveil::PersistPageFiles();
    if (end.reason == dotveil::ProgramEnd::Reason::Error) {
      for (const std::string& row : end.error_rows) std::cerr << row << '\n';
      std::cerr << std::flush;
      WaitForAcknowledgement(host, device);
    }
    dotveil::ShowProgramEnded(kEndedText);
    return end.reason == dotveil::ProgramEnd::Reason::Quit ? 0 : 1;
  } catch (const std::exception& failure) {
    std::cerr << "dotveil: " << failure.what() << '\n';
    dotveil::ShowProgramEnded(std::string("Dotveil could not go on: ") + failure.what());
    return 1;
  }
}
