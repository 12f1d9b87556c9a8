// The program's machine: screen, keyboard, bell, clock, random source, shell and files, as one
// object every subsystem works through. It forwards to Screen and FileSystem, talks to the host
// for keys, time and presenting, and gives F10 its turn between any two steps.
#pragma once

#include <bit>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "device/device_error.h"
#include "device/file_system.h"
#include "device/host.h"
#include "device/key_queue.h"
#include "device/keys.h"
#include "device/random_generator.h"
#include "device/screen.h"

namespace dotveil {

// Byte views of the program's 16-bit word stores, as memory images see them (low byte first).
static_assert(std::endian::native == std::endian::little, "stores are laid out low byte first");
inline std::span<std::byte> AsBytes(std::span<std::int16_t> words) {
  return std::as_writable_bytes(words);
}
inline std::span<const std::byte> AsBytes(std::span<const std::int16_t> words) {
  return std::as_bytes(words);
}

class Device {
 public:
  // Pixel operations between two looks at the host and the quit key.
  static constexpr int kPixelStepsPerService = 4096;
  // How often the screen is brought up to date while the program is busy.
  static constexpr std::chrono::milliseconds kPresentInterval{16};

  explicit Device(Host& host, std::filesystem::path folder = ".");

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }
  FileSystem& files() { return files_; }
  KeyQueue& keys() { return keys_; }

  // The program's handlers. The error handler receives every DeviceError number that the device
  // reports without throwing (62); the quit handler runs when F10 is noted and must not return.
  void SetErrorHandler(std::function<void(int)> handler) { error_handler_ = std::move(handler); }
  void ArmQuitKey(std::string label, std::function<void()> handler);
  const std::string& quit_key_label() const { return quit_key_label_; }

  // A step boundary: hands over to the quit handler if F10 was noted, and lets the host bring
  // the window up to date and collect input when it is time to.
  void Checkpoint();

  // Screen and text.
  void SetScreenMode(ScreenMode mode);
  void ClearScreen();
  void SetTextPosition(int row, std::optional<int> column = std::nullopt);
  void SetTextColour(int foreground, std::optional<int> background = std::nullopt);
  void PrintText(std::string_view text, TextEnding ending);
  void PrintNumber(std::int32_t value, TextEnding ending);
  void SetPaletteAttribute(int attribute, std::int32_t packed_colour);
  void SetPaletteEntry(std::int16_t attribute, std::int16_t red, std::int16_t green,
                       std::int16_t blue);

  // Graphics.
  void PlotPixel(int x, int y, int colour) {
    Step();
    screen_.PlotPixel(x, y, colour);
  }
  int ReadPixel(int x, int y) {
    Step();
    return screen_.ReadPixel(x, y);
  }
  // Pixel operations done directly on screen().GraphicsPixels(), counted as that many calls of
  // PlotPixel and ReadPixel: the screen counts as changed, and the host and F10 get their turn
  // as often as with those.
  void CountPixelSteps(int steps) {
    screen_.MarkChanged();
    steps_until_service_ -= steps;
    if (steps_until_service_ <= 0) [[unlikely]] Service();
  }
  void DrawLine(int x1, int y1, int x2, int y2, int colour, LineShape shape);
  void DrawCircle(int x, int y, double radius, int colour);
  void CaptureBlock(int x1, int y1, int x2, int y2, std::span<std::int16_t> store, int start_word);
  void DrawBlock(int x, int y, std::span<const std::int16_t> store, int start_word,
                 BlockAction action);

  // Keyboard.
  Key ReadKey();  // the oldest waiting key, or "" at once
  Key WaitKey();  // polls ReadKey until a key comes, sleeping between looks
  void WaitForKey() { WaitKey(); }
  // Prompt, "? " when asked, then a typed line echoed at the cursor until Enter; the first field
  // of the line is the result; a line of more than one field shows "Redo from start" and asks
  // again. At most kMaxTypedLine characters are taken.
  std::string ReadKeyboardLine(std::string_view prompt, bool question_mark);
  static constexpr std::size_t kMaxTypedLine = 255;
  // A pause of the program's own pacing, with the screen brought up to date first.
  void Pause(std::chrono::milliseconds duration);
  // Pause, then one look at the keyboard: the key or "".
  Key PauseAndReadKey(std::chrono::milliseconds duration);

  // Bell, clock, random numbers.
  void Beep();
  float SecondsSinceMidnight();
  float RandomNumber() { return random_.RandomNumber(); }
  void SeedRandom(double seed) { random_.SeedRandom(seed); }
  RandomGenerator& random() { return random_; }

  // Shell: only the directory listing "dir *.EXT>temp.tmp" is understood; it is written by the
  // program itself. Anything else raises error 5.
  void RunShellCommand(std::string_view command_line);

  // Files (channel 1 is the one the program uses).
  void OpenFile(int channel, std::string_view name, FileMode mode);
  void CloseFile(int channel);
  // nullopt after reporting error 62 to the error handler: the read assigned nothing.
  std::optional<std::string> ReadField(int channel);
  std::optional<std::string> ReadLine(int channel);
  void WriteLine(int channel, std::string_view text);
  std::string ReadAt(int channel, std::int64_t position, int size);
  std::int16_t ReadWordAt(int channel, std::int64_t position);
  void SaveMemoryImage(std::string_view name, std::span<const std::byte> store,
                       std::size_t start_byte, std::size_t length);
  void LoadMemoryImage(std::string_view name, std::span<std::byte> store, std::size_t start_byte);

  // Brings the window up to date now (the program is about to wait).
  void PresentNow();

 private:
  void Step() {
    if (--steps_until_service_ <= 0) [[unlikely]]
      Service();
  }
  void Service();
  void ReportEndOfFile();
  // The name a channel was last opened with, for reports; "" for a channel never opened.
  std::string_view ChannelFileName(int channel) const;

  Host& host_;
  Screen screen_;
  FileSystem files_;
  KeyQueue keys_;
  RandomGenerator random_;
  std::function<void(int)> error_handler_;
  std::function<void()> quit_handler_;
  std::string quit_key_label_;
  std::map<int, std::string> channel_files_;
  int steps_until_service_ = kPixelStepsPerService;
  std::chrono::steady_clock::time_point last_present_{};
};

}  // namespace dotveil
