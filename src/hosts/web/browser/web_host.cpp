#include "hosts/web/browser/web_host.h"

#include <emscripten.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <span>
#include <stdexcept>

#include "hosts/common/bell_tone.h"
#include "hosts/common/letterbox.h"
#include "hosts/common/local_clock.h"
#include "hosts/common/replace_file.h"
#include "hosts/common/screen_picture_name.h"
#include "hosts/web/canvas_pixels.h"
#include "hosts/web/user_files.h"

// The page's side of the host. The page script (page.js) makes Module.page: the canvas, its
// stage, the status line and the state the host shares with it.

// Draws width x height canvas pixels (four bytes each) into the canvas, resizing it when the
// screen mode changed.
EM_JS(void, page_show_pixels, (const std::uint8_t* rgba, int width, int height), {
  const canvas = Module.page.canvas;
  if (canvas.width !== width || canvas.height !== height) {
    canvas.width = width;
    canvas.height = height;
  }
  const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
  canvas.getContext('2d').putImageData(new ImageData(pixels, width, height), 0, 0);
  Module.page.presents++;
});

// The stage (the part of the page the canvas stands in), in device pixels.
EM_JS(int, page_stage_width, (), {
  return Math.floor(Module.page.stage.clientWidth * window.devicePixelRatio);
});
EM_JS(int, page_stage_height, (), {
  return Math.floor(Module.page.stage.clientHeight * window.devicePixelRatio);
});

// Puts the canvas at this rectangle of the stage, given in device pixels.
EM_JS(void, page_place_canvas, (int x, int y, int width, int height), {
  const style = Module.page.canvas.style;
  const ratio = window.devicePixelRatio;
  style.left = (x / ratio) + 'px';
  style.top = (y / ratio) + 'px';
  style.width = (width / ratio) + 'px';
  style.height = (height / ratio) + 'px';
  style.visibility = 'visible';
});

// True when the page has gathered something for the program (keys, a new size, added files).
EM_JS(int, page_has_events, (), {
  return Module.page.hasEvents() ? 1 : 0;
});

// Sleeps until the page has something for the program or timeout_ms pass (Asyncify).
EM_JS(void, page_wait_for_key, (int timeout_ms), {
  Asyncify.handleSleep(function(wakeUp) {
    const page = Module.page;
    const now = performance.now();
    if (page.firstWaitMs === null) page.firstWaitMs = now;
    // The first wait after a key: the program has answered it.
    if (page.answeredKeyMs !== page.lastKeyMs) {
      page.answeredKeyMs = page.lastKeyMs;
      page.lastWaitMs = now;
    }
    page.waiting = true;
    let woken = false;
    const wake = function() {
      if (woken) return;
      woken = true;
      page.waiting = false;
      page.wake = null;
      clearTimeout(timer);
      // After the event handler that woke the program has returned.
      Promise.resolve().then(wakeUp);
    };
    const timer = setTimeout(wake, timeout_ms);
    page.wake = wake;
  });
});

// The oldest key-down event of the page, its key name into key (size bytes at most) and its
// modifiers as bits (1 Ctrl, 2 Alt, 4 Meta); -1 when none waits.
EM_JS(int, page_take_key_event, (char* key, int size), {
  const event = Module.page.keyEvents.shift();
  if (!event) return -1;
  stringToUTF8(event.key, key, size);
  return (event.ctrl ? 1 : 0) | (event.alt ? 2 : 0) | (event.meta ? 4 : 0);
});

// True once after the page changed its size.
EM_JS(int, page_take_resize, (), {
  const resized = Module.page.resized;
  Module.page.resized = false;
  return resized ? 1 : 0;
});

// Lets the page run its own work (drawing the canvas, taking events) and comes back at once:
// a message to itself, which unlike a timer is never held back.
EM_JS(void, page_yield, (), {
  Asyncify.handleSleep(function(wakeUp) {
    const channel = new MessageChannel();
    channel.port1.onmessage = function() { wakeUp(); };
    channel.port2.postMessage(0);
  });
});

// One bell: a square-wave tone with soft edges, queued after the tones still sounding, with no
// more than max_queued waiting.
EM_JS(void, page_ring_bell, (int hz, int duration_ms, int fade_ms, int max_queued), {
  const page = Module.page;
  page.bells++;
  const audio = page.audio;
  if (!audio) return;
  const now = audio.currentTime;
  const duration = duration_ms / 1000;
  const fade = fade_ms / 1000;
  const start = Math.max(now, page.bellEnd);
  if (start - now >= duration * max_queued) return;
  const tone = audio.createOscillator();
  tone.type = 'square';
  tone.frequency.value = hz;
  const volume = audio.createGain();
  volume.gain.setValueAtTime(0, start);
  volume.gain.linearRampToValueAtTime(0.2, start + fade);
  volume.gain.setValueAtTime(0.2, start + duration - fade);
  volume.gain.linearRampToValueAtTime(0, start + duration);
  tone.connect(volume).connect(audio.destination);
  tone.start(start);
  tone.stop(start + duration);
  page.bellEnd = start + duration;
});

// The canvas as a PNG file, in memory the caller frees; null when the browser cannot make one.
EM_JS(std::uint8_t*, page_canvas_png, (int* size), {
  const url = Module.page.canvas.toDataURL('image/png');
  const comma = url.indexOf(',');
  if (comma < 0) return 0;
  const text = atob(url.substring(comma + 1));
  const bytes = _malloc(text.length);
  if (!bytes) return 0;
  for (let i = 0; i < text.length; i++) HEAPU8[bytes + i] = text.charCodeAt(i);
  HEAP32[size >> 2] = text.length;
  return bytes;
});

// Mounts the browser's storage at path and fills it from what was kept (Asyncify).
EM_JS(int, page_mount_storage, (const char* path), {
  return Asyncify.handleSleep(function(wakeUp) {
    const folder = UTF8ToString(path);
    try {
      FS.mkdir(folder);
      FS.mount(IDBFS, {}, folder);
    } catch (error) {
      console.error('dotveil: no folder for the files:', error);
      wakeUp(0);
      return;
    }
    FS.syncfs(true, function(error) {
      if (error) console.error('dotveil: the browser keeps no files:', error);
      Module.page.storage = !error;
      wakeUp(error ? 0 : 1);
    });
  });
});

// The oldest file the user added on the page (file picker or drop), as a name and bytes in memory
// the caller frees; 0 when none waits.
EM_JS(int, page_take_added_file, (char** name, std::uint8_t** bytes, int* size), {
  const file = Module.page.addedFiles.shift();
  if (!file) return 0;
  const nameSize = lengthBytesUTF8(file.name) + 1;
  const namePointer = _malloc(nameSize);
  const bytesPointer = _malloc(Math.max(file.bytes.length, 1));
  stringToUTF8(file.name, namePointer, nameSize);
  HEAPU8.set(file.bytes, bytesPointer);
  HEAP32[name >> 2] = namePointer;
  HEAP32[bytes >> 2] = bytesPointer;
  HEAP32[size >> 2] = file.bytes.length;
  return 1;
});

// Each addable kind's largest file, "PCX 16777216,...": the page refuses a larger one before
// it reads it.
EM_JS(void, page_set_addable_limits, (const char* table), {
  Module.page.setAddableLimits(UTF8ToString(table));
});

EM_JS(void, page_persist_files, (), {
  Module.page.persistFiles();
});

EM_JS(void, page_show_status, (const char* text), {
  Module.page.showStatus(UTF8ToString(text));
});

EM_JS(void, page_show_ended, (const char* text), {
  Module.page.showEnded(UTF8ToString(text));
});

namespace dotveil {

namespace {

// The longest sleep while waiting for a key; a key wakes the program at once.
constexpr int kWaitSliceMs = 250;

// Longer than any key name browsers report ("AudioVolumeDown", ...).
constexpr int kKeyNameBytes = 64;
constexpr int kCtrlBit = 1;
constexpr int kAltBit = 2;
constexpr int kMetaBit = 4;

}  // namespace

void WebHost::Present(const Frame& frame) {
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
}

void WebHost::AddFilesFromPage() {
  char* name = nullptr;
  std::uint8_t* bytes = nullptr;
  int size = 0;
  bool added = false;
  while (page_take_added_file(&name, &bytes, &size)) {
    const std::string refusal = AddUserFile(
        std::filesystem::current_path(), name,
        std::span<const std::uint8_t>(bytes, static_cast<std::size_t>(size)));
    ShowPageStatus(refusal.empty() ? std::string("added ") + name : refusal);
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
