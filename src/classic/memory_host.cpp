#include "classic/memory_host.h"

#include <stdexcept>

#include "device/local_clock.h"

namespace dotveil {

// Throwing ends the rendering at once, where waiting for a key that nobody can press would hang
// it.
void MemoryHost::RequestKeys(KeyQueue&) {
  throw std::logic_error("a batch rendering asked for a key");
}

int MemoryHost::HundredthsSinceMidnight() {
  return clock_ ? *clock_ : LocalHundredthsSinceMidnight();
}

}  // namespace dotveil
