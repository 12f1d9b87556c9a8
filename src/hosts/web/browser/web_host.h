// The web host: the screen in a canvas on the page, keys from the page's keyboard events, the
// bell through Web Audio, the browser's time of day. The program's waits give the page its turn
// (through Asyncify), so that it never freezes while the program waits for a key.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "device/frame.h"
#include "device/host.h"
#include "hosts/web/web_keys.h"

namespace dotveil {

class WebHost : public Host {
 public:
  WebHost() = default;
  WebHost(const WebHost&) = delete;
  WebHost& operator=(const WebHost&) = delete;

  void Present(const Frame& frame) override;
  // Gives the page its turn (to show the picture, to take keys), then moves the keys that came.
  void PumpEvents(KeyQueue& keys) override;
  void RequestKeys(KeyQueue& keys) override { PumpEvents(keys); }
  // Sleeps until a key comes, keeping the page's files up to date meanwhile.
  void WaitForInput(KeyQueue& keys) override;
  void Pause(std::chrono::milliseconds duration) override;
  void Bell() override;
  int HundredthsSinceMidnight() override;

 private:
  // What the page gathered since the program last looked (keys, a new size, added files),
  // taken while the program runs: the page's event handlers never call into the program.
  void TakePageEvents(KeyQueue& keys);
  void TakeKeyDown(const WebKeyDown& event, KeyQueue& keys);
  // The canvas at the largest 4:3 rectangle of the stage, as the window letterboxes.
  void PlaceCanvas();
  // Print Screen: the canvas as the next DOTVnnnn.PNG in the working folder.
  void SaveShownPicture();
  // Save on the page: the screen shown last, written by the program's PNG writer, downloaded.
  void DownloadShownScreen();
  void AddFilesFromPage();

  std::vector<std::uint8_t> canvas_pixels_;
  FrameCopy shown_frame_;
  int shown_width_px_ = 0;
};

// Puts the browser's own storage (IndexedDB) under folder and reads back what it kept from
// earlier visits. False when the browser keeps no files: the folder then lasts for this visit.
bool MountPageStorage(const std::filesystem::path& folder);

// Shows text in the page's status line (and in the browser's console).
void ShowPageStatus(const std::string& text);
// Tells the page the largest file of each kind it may read for the user (see user_files.h).
void ShareAddableLimitsWithPage();

// The program has ended: the page says so, with text, and keeps the last picture.
void ShowProgramEnded(const std::string& text);

// Writes what changed in the working folder to the browser's storage.
void PersistPageFiles();

}  // namespace dotveil
