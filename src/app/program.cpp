// The whole run: start-up to the program's end, and what the host is told about that end.
#include "app/program.h"

#include "app/error_handler.h"
#include "app/main_menu.h"
#include "app/program_context.h"
#include "app/program_exit.h"
#include "app/start_up.h"

namespace dotveil {

namespace {

// The handlers hold references into the context; they must not outlive it, whichever way the
// run ends (a host ending its session included).
class HandlerScope {
 public:
  explicit HandlerScope(Device& device) : device_(device) {}
  ~HandlerScope() {
    device_.SetErrorHandler(nullptr);
    device_.ArmQuitKey(device_.quit_key_label(), nullptr);
  }
  HandlerScope(const HandlerScope&) = delete;
  HandlerScope& operator=(const HandlerScope&) = delete;

 private:
  Device& device_;
};

// Files a step still had open are closed as the program ends.
void CloseFiles(Device& device) {
  try {
    device.files().CloseAll();
  } catch (const DeviceError&) {
    // Nothing more can be done for a file that will not close at the very end.
  }
}

}  // namespace

ProgramEnd RunProgram(Device& device) {
  ProgramContext context(device);
  HandlerScope handlers(device);
  bool started = false;
  for (;;) {
    try {
      if (!started) {
        PrepareProgram(context);
        started = true;
      }
      RunMainMenu(context);
    } catch (const ProgramExit&) {
      CloseFiles(device);
      return ProgramEnd{};
    } catch (const DeviceError& error) {
      std::optional<ProgramEnd> end = HandleDeviceError(device, context.state, error.number());
      if (end) {
        end->error_operation = error.operation();
        end->error_file = error.file_name();
        CloseFiles(device);
        return *std::move(end);
      }
      // An end of file thrown rather than reported has only set the flag; the program carries
      // on from its home screen.
    }
  }
}

}  // namespace dotveil
