/*
 * Plays a parsed script to the program on demand: no line of it is carried out until the program
 * asks for a key. RequestKeys resumes where the last request stopped and passes lines to Carry,
 * which turns each into queued keys, a clock setting, an idle count or a written file. Pictures
 * and text grids therefore show the screen as it stands while the program waits.
 */
#include "hosts/headless/headless_host.h"

#include <stdexcept>
#include <utility>
#include <variant>

#include "hosts/common/terminal_text.h"
#include "hosts/headless/screen_text.h"
#include "pictures/frame_png.h"

namespace dotveil {

namespace {

// Joins several lambdas into one visitor, whose matching operator() std::visit picks by the
// command's type. A command type without a handler does not compile.
template <class... Handlers>
struct Overloaded : Handlers... {
  using Handlers::operator()...;
};
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

}  // namespace

HeadlessHost::HeadlessHost(std::vector<ScriptCommand> script, std::filesystem::path folder,
                           std::ostream& events)
    : script_(std::move(script)), folder_(std::move(folder)), events_(events) {}

// The request that carries out an idle line is itself the first one left without a key: "idle 2"
// leaves 1 after that request and 0 after the next, and the third goes on with the script.
void HeadlessHost::RequestKeys(KeyQueue& keys) {
  if (idle_requests_left_ > 0) {
    --idle_requests_left_;
    return;
  }
  // F10 queues nothing once it is armed, so a newly noted quit also ends the run of lines.
  const bool quit_noted_before = keys.quit_requested();
  while (next_command_ < script_.size()) {
    Carry(script_[next_command_++], keys);
    // A line that queues nothing, such as clock or snap, does not end the request; the next line
    // follows at once.
    if (!keys.empty() || keys.quit_requested() != quit_noted_before) return;
    if (idle_requests_left_ > 0) {
      --idle_requests_left_;
      return;
    }
  }
  throw ScriptEnded{};
}

void HeadlessHost::Carry(const ScriptCommand& command, KeyQueue& keys) {
  std::visit(Overloaded{
                 [&](const QueueKeysCommand& queue) {
                   for (const Key& key : queue.keys) keys.Push(key);
                 },
                 [&](const ClockCommand& clock) {
                   clock_.Set(clock.hundredths_since_midnight, clock.step_seconds);
                 },
                 [&](const IdleCommand& idle) { idle_requests_left_ = idle.requests; },
                 [&](const SnapCommand& snap) { Snap(command, snap.file); },
                 [&](const TextCommand& text) { WriteText(command, text.file); },
             },
             command.action);
}

// The event line is written only once the file is. A failed write becomes ScriptFailed, which is
// no std::exception and so passes by handlers for those on its way to the driver.
void HeadlessHost::Snap(const ScriptCommand& command, const std::string& file) {
  if (!screen_) throw std::logic_error("the headless host has no screen to picture");
  try {
    WriteFramePng(screen_->CurrentFrame(), folder_ / file);
  } catch (const std::runtime_error& failure) {
    throw ScriptFailed{"script line " + std::to_string(command.line_number) + ": " +
                       failure.what()};
  }
  // The name as the script gave it, but with its control characters escaped as on standard error.
  events_ << "snap " << ForTerminal(file) << '\n' << std::flush;
}

void HeadlessHost::WriteText(const ScriptCommand& command, const std::string& file) {
  if (!screen_) throw std::logic_error("the headless host has no screen to read");
  try {
    WriteScreenText(*screen_, folder_ / file);
  } catch (const std::runtime_error& failure) {
    throw ScriptFailed{"script line " + std::to_string(command.line_number) + ": " +
                       failure.what()};
  }
  events_ << "text " << ForTerminal(file) << '\n' << std::flush;
}

void HeadlessHost::Bell() { events_ << "beep\n" << std::flush; }

}  // namespace dotveil
