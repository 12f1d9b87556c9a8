#include "hosts/web/browser/web_host.h"

#include <emscripten.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <span>
#include <stdexcept>

#include "device/local_clock.h"
#include "files/replace_file.h"
#include "hosts/common/bell_tone.h"
#include "hosts/common/letterbox.h"
#include "hosts/common/screen_picture_name.h"
#include "hosts/web/browser/page_glue.h"
#include "hosts/web/canvas_pixels.h"
#include "hosts/web/user_files.h"
#include "pictures/frame_png.h"

namespace dotveil {

namespace {

// The longest sleep while waiting for a key; a key wakes the program at once.
constexpr int kWaitSliceMs = 250;

// The name the downloaded screen is offered under.
constexpr const char* kSavedScreenName = "dotveil-screen.png";

// The frame as the PNG file the program's writer makes of it, through a file of the page's own
// temporary folder (never the user's folder), removed again.
std::vector<std::uint8_t> EncodeScreenPng(const Frame& frame) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / kSavedScreenName;
  WriteFramePng(frame, path);
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> png{std::istreambuf_iterator<char>(in), {}};
  in.close();
  std::filesystem::remove(path);
  if (png.empty()) throw std::runtime_error("the picture could not be read back");
  return png;
}

// "added FACE.PCX", or "added face.png as face.PCX" for a picture saved as its PCX.
std::string AddedText(const std::string& name) {
  const std::string saved = SavedNameOf(name);
  return "added " + name + (saved == name ? "" : " as " + saved);
}

// Longer than any key name browsers report ("AudioVolumeDown", ...).
constexpr int kKeyNameBytes = 64;
constexpr int kCtrlBit = 1;
constexpr int kAltBit = 2;
constexpr int kMetaBit = 4;

}  // namespace

void WebHost::Present(const Frame& frame) {
  shown_frame_.Keep(frame);
  FrameToCanvasPixels(frame, canvas_pixels_);
  page_show_pixels(canvas_pixels_.data(), frame.width_px, frame.height_px);
  if (frame.width_px != shown_width_px_) {
    shown_width_px_ = frame.width_px;
    PlaceCanvas();
  }
}

void WebHost::PlaceCanvas() {
  if (shown_width_px_ == 0) return;
  const PixelRect rect = LetterboxRect(page_stage_width(), page_stage_height(), shown_width_px_);
  page_place_canvas(rect.x, rect.y, rect.width_px, rect.height_px);
}

void WebHost::TakePageEvents(KeyQueue& keys) {
  if (page_take_resize()) PlaceCanvas();
  char name[kKeyNameBytes] = {};
  for (int modifiers; (modifiers = page_take_key_event(name, kKeyNameBytes)) >= 0;)
    TakeKeyDown({name, (modifiers & kCtrlBit) != 0, (modifiers & kAltBit) != 0,
                 (modifiers & kMetaBit) != 0},
                keys);
  AddFilesFromPage();
  if (page_take_save_request()) DownloadShownScreen();
}

void WebHost::DownloadShownScreen() {
  if (shown_frame_.empty()) return;
  try {
    const std::vector<std::uint8_t> png = EncodeScreenPng(shown_frame_.view());
    page_download_file(kSavedScreenName, png.data(), static_cast<int>(png.size()), "image/png");
    ShowPageStatus(std::string("saved the screen as ") + kSavedScreenName);
  } catch (const std::runtime_error& failure) {
    ShowPageStatus(std::string("cannot save the screen: ") + failure.what());
  }
}

void WebHost::AddFilesFromPage() {
  char* name = nullptr;
  std::uint8_t* bytes = nullptr;
  int size = 0;
  bool added = false;
  while (page_take_added_file(&name, &bytes, &size)) {
    const std::string refusal =
        AddUserFile(std::filesystem::current_path(), name,
                    std::span<const std::uint8_t>(bytes, static_cast<std::size_t>(size)));
    ShowPageStatus(refusal.empty() ? AddedText(name) : refusal);
    added = added || refusal.empty();
    std::free(name);
    std::free(bytes);
  }
  if (added) page_persist_files();
}

void WebHost::PumpEvents(KeyQueue& keys) {
  page_yield();
  TakePageEvents(keys);
}

void WebHost::WaitForInput(KeyQueue& keys) {
  // Whatever the program saved before it asked for this key goes to the browser's storage.
  page_persist_files();
  if (!page_has_events()) page_wait_for_key(kWaitSliceMs);
  TakePageEvents(keys);
}

void WebHost::Pause(std::chrono::milliseconds duration) {
  // Keys that come meanwhile wait on the page; the next look at the keyboard takes them.
  emscripten_sleep(static_cast<unsigned>(duration.count() > 0 ? duration.count() : 0));
}

void WebHost::Bell() {
  page_ring_bell(bell_tone::kHz, bell_tone::kDurationMs, bell_tone::kFadeMs,
                 bell_tone::kMaxQueuedTones);
}

int WebHost::HundredthsSinceMidnight() { return LocalHundredthsSinceMidnight(); }

void WebHost::TakeKeyDown(const WebKeyDown& event, KeyQueue& keys) {
  const WebKeyMeaning meaning = MeaningOfKeyDown(event);
  switch (meaning.kind) {
    case WebKeyMeaning::Kind::ProgramKey:
      keys.Push(meaning.key);
      break;
    case WebKeyMeaning::Kind::ScreenPicture:
      SaveShownPicture();
      break;
    case WebKeyMeaning::Kind::FullScreenToggle:  // done by the page, which must do it at once
    case WebKeyMeaning::Kind::None:
      break;
  }
}

void WebHost::SaveShownPicture() {
  if (shown_width_px_ == 0) return;
  const std::optional<std::string> name = NextScreenPictureName(std::filesystem::current_path());
  if (!name) {
    ShowPageStatus("cannot save the screen: no free DOTVnnnn.PNG name");
    return;
  }
  int size = 0;
  std::uint8_t* png = page_canvas_png(&size);
  if (!png) {
    ShowPageStatus("cannot save the screen: the browser made no picture");
    return;
  }
  try {
    WriteFileReplacing(*name, [&](std::FILE* file) -> std::string {
      const std::size_t bytes = static_cast<std::size_t>(size);
      return std::fwrite(png, 1, bytes, file) == bytes ? "" : std::strerror(errno);
    });
    ShowPageStatus("saved the screen as " + *name);
    page_persist_files();
  } catch (const std::runtime_error& failure) {
    ShowPageStatus(std::string("cannot save the screen: ") + failure.what());
  }
  std::free(png);
}

bool MountPageStorage(const std::filesystem::path& folder) {
  return page_mount_storage(folder.c_str()) != 0;
}

void ShowPageStatus(const std::string& text) { page_show_status(text.c_str()); }

void ShareAddableLimitsWithPage() { page_set_addable_limits(AddableLimitsTable().c_str()); }

void ShowProgramEnded(const std::string& text) { page_show_ended(text.c_str()); }

void PersistPageFiles() { page_persist_files(); }

}  // namespace dotveil
