/*
 * Gives a drawing its set time or else the local clock's, and throws when keys are requested.
 */
#include "hosts/batch/batch_host.h"

#include <stdexcept>

#include "hosts/common/local_clock.h"

namespace dotveil {

void BatchHost::RequestKeys(KeyQueue&) {
  throw std::logic_error("a batch rendering asked for a key");
}

int BatchHost::HundredthsSinceMidnight() {
  return clock_ ? *clock_ : LocalHundredthsSinceMidnight();
}

}  // namespace dotveil
