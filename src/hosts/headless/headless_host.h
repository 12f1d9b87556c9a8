// The host of a headless session: an in-memory screen that is never shown, keys and clock from
// a script, pictures and text grids of the screen written on the script's request.
#pragma once

#include <cstddef>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "device/host.h"
#include "device/screen.h"
#include "hosts/headless/script.h"
#include "hosts/headless/script_clock.h"

namespace dotveil {

// The program asked for a key, none was queued and the script is used up. Thrown from the
// host through the program to the driver. Deliberately not a std::exception, so that nothing
// in the program that catches its own failures can take it for one.
struct ScriptEnded {};

// A script line could not be carried out (a snap or text file that cannot be written).
struct ScriptFailed {
  std::string message;
};

class HeadlessHost : public Host {
 public:
  // Files of snap and text lines are named relative to folder; event lines go to events.
  HeadlessHost(std::vector<ScriptCommand> script, std::filesystem::path folder,
               std::ostream& events);

  // The screen that snap and text picture; the device's, given once it exists.
  void AttachScreen(const Screen& screen) { screen_ = &screen; }

  // Carries out script lines until a key is queued (or F10 noted), an idle applies, or the
  // script is used up; then throws ScriptEnded.
  void RequestKeys(KeyQueue& keys) override;
  void Bell() override;
  int HundredthsSinceMidnight() override { return clock_.Read(); }

 private:
  void Carry(const ScriptCommand& command, KeyQueue& keys);
  void Snap(const ScriptCommand& command, const std::string& file);
  void WriteText(const ScriptCommand& command, const std::string& file);

  std::vector<ScriptCommand> script_;
  std::size_t next_command_ = 0;
  std::filesystem::path folder_;
  std::ostream& events_;
  const Screen* screen_ = nullptr;
  ScriptClock clock_;
  int idle_requests_left_ = 0;
};

}  // namespace dotveil
