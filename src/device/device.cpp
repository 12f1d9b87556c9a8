/*
 * Puts the screen, files, keys and host behind one object that keeps the program responsive
 * without a second thread. Drawing, key and file calls first pass through Checkpoint, which shows
 * a changed screen, pumps host events and runs the quit handler when due, and then forward to the
 * part that does the work. File calls also go through OnFile, which adds the file's name to an
 * error, looked up by channel in channel_files_ where the call has only a channel.
 */
#include "device/device.h"

#include <utility>

#include "device/shell_command.h"

namespace dotveil {

namespace {

constexpr std::string_view kReading = "reading";
constexpr std::string_view kWriting = "writing";

// Runs a file operation; a DeviceError it raises is told which file it concerns.
template <typename Operation>
auto OnFile(std::string_view doing, std::string_view file_name, Operation&& operation) {
  // The error is caught by reference and rethrown with a bare throw, so the caller gets the same
  // object with the name added. Other exception types pass through unchanged.
  try {
    return operation();
  } catch (DeviceError& error) {
    error.NameFile(doing, file_name);
    throw;
  }
}

}  // namespace

Device::Device(Host& host, std::filesystem::path folder) : host_(host), files_(std::move(folder)) {}

// Arming lasts for one quit: Service empties quit_handler_ before calling it, so a later quit
// request does nothing until this is called again.
void Device::ArmQuitKey(std::string label, std::function<void()> handler) {
  quit_key_label_ = std::move(label);
  quit_handler_ = std::move(handler);
  keys_.ArmQuitKey();
}

void Device::Checkpoint() { Service(); }

void Device::Service() {
  steps_until_service_ = kPixelStepsPerService;
  const auto now = host_.SteadyNow();
  // Limits presenting and event pumping to once per interval, however often drawing calls arrive.
  // Events are pumped even when the screen is unchanged, or key presses would go unseen while the
  // program only computes.
  if (now - last_present_ >= kPresentInterval) {
    last_present_ = now;
    if (screen_.dirty()) {
      host_.Present(screen_.CurrentFrame());
      screen_.ClearDirty();
    }
    host_.PumpEvents(keys_);
  }
  // Stands outside the interval test, so a quit request already noted is acted on at the next
  // service of any kind.
  if (keys_.quit_requested() && quit_handler_) {
    // The handler ends the program; taking it first keeps the exit screen from re-entering it.
    auto handler = std::exchange(quit_handler_, nullptr);
    handler();
  }
}

// Ignores the interval but restarts it, so the next Service does not present again straight away.
// It pumps no events and runs no quit handler.
void Device::PresentNow() {
  last_present_ = host_.SteadyNow();
  if (screen_.dirty()) {
    host_.Present(screen_.CurrentFrame());
    screen_.ClearDirty();
  }
}

// As in the drawing calls below, the checkpoint comes before the change: a frame presented there
// shows the screen as it was, and this change waits for a later service.
void Device::SetScreenMode(ScreenMode mode) {
  Checkpoint();
  screen_.SetScreenMode(mode);
}
void Device::ClearScreen() {
  Checkpoint();
  screen_.ClearScreen();
}
void Device::SetTextPosition(int row, std::optional<int> column) {
  Checkpoint();
  screen_.SetTextPosition(row, column);
}
void Device::SetTextColour(int foreground, std::optional<int> background) {
  Checkpoint();
  screen_.SetTextColour(foreground, background);
}
void Device::PrintText(std::string_view text, TextEnding ending) {
  Checkpoint();
  screen_.PrintText(text, ending);
}
void Device::PrintNumber(std::int32_t value, TextEnding ending) {
  Checkpoint();
  screen_.PrintNumber(value, ending);
}
void Device::SetPaletteAttribute(int attribute, std::int32_t packed_colour) {
  Checkpoint();
  screen_.SetPaletteAttribute(attribute, packed_colour);
}
void Device::SetPaletteEntry(std::int16_t attribute, std::int16_t red, std::int16_t green,
                             std::int16_t blue) {
  Checkpoint();
  screen_.SetPaletteEntry(attribute, red, green, blue);
}
void Device::DrawLine(int x1, int y1, int x2, int y2, int colour, LineShape shape) {
  Checkpoint();
  screen_.DrawLine(x1, y1, x2, y2, colour, shape);
}
void Device::DrawCircle(int x, int y, double radius, int colour) {
  Checkpoint();
  screen_.DrawCircle(x, y, radius, colour);
}
void Device::CaptureBlock(int x1, int y1, int x2, int y2, std::span<std::int16_t> store,
                          int start_word) {
  Checkpoint();
  screen_.CaptureBlock(x1, y1, x2, y2, store, start_word);
}
void Device::DrawBlock(int x, int y, std::span<const std::int16_t> store, int start_word,
                       BlockAction action) {
  Checkpoint();
  screen_.DrawBlock(x, y, store, start_word, action);
}

// May return an empty key, as it does not wait. The host is asked only when no key is queued,
// after the screen has been brought up to date; the second checkpoint lets a quit request that
// came with those keys run its handler before the caller continues.
Key Device::ReadKey() {
  Checkpoint();
  if (keys_.empty()) {
    PresentNow();
    host_.RequestKeys(keys_);
    Checkpoint();
  }
  return keys_.Pop();
}

Key Device::WaitKey() {
  for (;;) {
    Key key = ReadKey();
    if (!key.empty()) return key;
    // Waking up is no proof of a key, so the loop goes back through ReadKey, which also handles a
    // quit request.
    host_.WaitForInput(keys_);
  }
}

void Device::Pause(std::chrono::milliseconds duration) {
  Checkpoint();
  // Shows what has been drawn so far, since nothing is presented by this class while the host
  // pauses.
  PresentNow();
  host_.Pause(duration);
}

Key Device::PauseAndReadKey(std::chrono::milliseconds duration) {
  Pause(duration);
  return ReadKey();
}

void Device::Beep() {
  Checkpoint();
  host_.Bell();
}

float Device::SecondsSinceMidnight() {
  Checkpoint();
  // Divides as a double before narrowing: 4525050 hundredths give 45250.5 seconds.
  return static_cast<float>(host_.HundredthsSinceMidnight() / 100.0);
}

// Starts no shell: a command line is accepted only if ListingExtension finds an extension in it,
// and the listing is then written to kListingFileName. Any other command raises kIllegalCall,
// outside OnFile and so without a file name.
void Device::RunShellCommand(std::string_view command_line) {
  Checkpoint();
  const std::optional<std::string> extension = ListingExtension(command_line);
  if (!extension) throw DeviceError(error_number::kIllegalCall);
  OnFile(kWriting, kListingFileName, [&] { files_.WriteDirectoryListing(*extension); });
}

// Gives an empty view for a channel that was never opened. The view points into channel_files_, so
// it must not be kept past the next OpenFile on that channel.
std::string_view Device::ChannelFileName(int channel) const {
  const auto found = channel_files_.find(channel);
  return found == channel_files_.end() ? std::string_view() : std::string_view(found->second);
}

void Device::OpenFile(int channel, std::string_view name, FileMode mode) {
  Checkpoint();
  OnFile(mode == FileMode::ForOutput ? kWriting : kReading, name,
         [&] { files_.OpenFile(channel, name, mode); });
  // Recorded only once the open has succeeded; a failed one leaves the channel's earlier name in
  // place. CloseFile does not remove the entry.
  channel_files_[channel] = std::string(name);
}
void Device::CloseFile(int channel) {
  Checkpoint();
  OnFile("closing", ChannelFileName(channel), [&] { files_.CloseFile(channel); });
}
// Reaching the end is not thrown from here: without a handler nothing happens, and the caller
// still learns of it from the empty optional.
void Device::ReportEndOfFile() {
  if (error_handler_) error_handler_(error_number::kInputPastEnd);
}
std::optional<std::string> Device::ReadField(int channel) {
  Checkpoint();
  std::optional<std::string> field =
      OnFile(kReading, ChannelFileName(channel), [&] { return files_.ReadField(channel); });
  // The handler runs before the caller sees nullopt, so a mark it sets can be cleared afterwards,
  // as ReadListingLines does with end_of_file.
  if (!field) ReportEndOfFile();
  return field;
}
std::optional<std::string> Device::ReadLine(int channel) {
  Checkpoint();
  std::optional<std::string> line =
      OnFile(kReading, ChannelFileName(channel), [&] { return files_.ReadLine(channel); });
  if (!line) ReportEndOfFile();
  return line;
}
void Device::WriteLine(int channel, std::string_view text) {
  Checkpoint();
  OnFile(kWriting, ChannelFileName(channel), [&] { files_.WriteLine(channel, text); });
}
// Unlike ReadField and ReadLine, makes no end-of-file report of its own.
std::string Device::ReadAt(int channel, std::int64_t position, int size) {
  Checkpoint();
  return OnFile(kReading, ChannelFileName(channel),
                [&] { return files_.ReadAt(channel, position, size); });
}
std::int16_t Device::ReadWordAt(int channel, std::int64_t position) {
  Checkpoint();
  return OnFile(kReading, ChannelFileName(channel),
                [&] { return files_.ReadWordAt(channel, position); });
}
// Memory images use no channel, so the name goes straight to OnFile and channel_files_ is left
// alone.
void Device::SaveMemoryImage(std::string_view name, std::span<const std::byte> store,
                             std::size_t start_byte, std::size_t length) {
  Checkpoint();
  OnFile(kWriting, name, [&] { files_.SaveMemoryImage(name, store, start_byte, length); });
}
void Device::LoadMemoryImage(std::string_view name, std::span<std::byte> store,
                             std::size_t start_byte) {
  Checkpoint();
  OnFile(kReading, name, [&] { files_.LoadMemoryImage(name, store, start_byte); });
}

}  // namespace dotveil
