#include "files/recorded_temporaries.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <utility>

namespace dotveil {

namespace {

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "a signal handler reads the table's states");

enum SlotState : int { kFree = 0, kChanging = 1, kHeld = 2 };

// The ending signals held back from this thread while it changes a slot: the handler, run on
// another thread, waits for the change to be done, so it must never run on this one meanwhile.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int signal_number : kEndingSignals) sigaddset(&held, signal_number);
    pthread_sigmask(SIG_BLOCK, &held, &before_);
  }
  ~EndingSignalsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t before_;
};

void EndAsTheSignalDoes(int signal_number) {
  RemoveProgramTemporaries();
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
  // Delivered, with its default action, once this handler returns and the signal is let through.
  raise(signal_number);
}

}  // namespace

TemporaryTable::Made TemporaryTable::Create(int folder_fd) {
  Made made;
  const EndingSignalsHeld held;
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    int free = kFree;
    if (!slots_[i].state.compare_exchange_strong(free, kChanging)) continue;
    // Seen after the slot is taken: a walk that began before this look waits for the slot, and
    // one that begins after it finds the file recorded.
    if (ending_.load()) {
      slots_[i].state.store(kFree);
      made.reason = "the program is ending";
      made.error = ECANCELED;
      return made;
    }
    made.fd = file_io::CreateUniqueFileAt(folder_fd, made.name);
    if (made.fd.get() < 0) {
      made.error = errno;
      made.reason = std::strerror(made.error);
    } else if (made.name.size() >= kRecordedNameBytes) {
      made.fd = file_io::UniqueFd();
      unlinkat(folder_fd, made.name.c_str(), 0);
      made.reason = "the temporary file's name is too long to record";
      made.error = ENAMETOOLONG;
    } else {
      slots_[i].folder_fd = folder_fd;
      std::memcpy(slots_[i].name, made.name.c_str(), made.name.size() + 1);
      made.slot = i;
      slots_[i].state.store(kHeld);
      return made;
    }
    slots_[i].state.store(kFree);
    return made;
  }
  made.reason = "too many files are being written at once";
  made.error = EMFILE;
  return made;
}

int TemporaryTable::RenameOnto(std::size_t slot, const std::string& target) {
  Slot& recorded = slots_[slot];
  int system_error = 0;
  const EndingSignalsHeld held;
  recorded.state.store(kChanging);
  if (renameat(recorded.folder_fd, recorded.name, recorded.folder_fd, target.c_str()) != 0) {
    system_error = errno;
    unlinkat(recorded.folder_fd, recorded.name, 0);
  }
  recorded.state.store(kFree);
  return system_error;
}

void TemporaryTable::Remove(std::size_t slot) {
  Slot& recorded = slots_[slot];
  const EndingSignalsHeld held;
  recorded.state.store(kChanging);
  unlinkat(recorded.folder_fd, recorded.name, 0);
  recorded.state.store(kFree);
}

void TemporaryTable::RemoveAll() {
  ending_.store(true);
  for (Slot& slot : slots_) {
    int state = slot.state.load();
    // A writer changes a slot only for the length of one call on its file, with this signal
    // held back from its thread: the wait is short, and never for this thread itself.
    while (state == kChanging) state = slot.state.load();
    if (state == kHeld) unlinkat(slot.folder_fd, slot.name, 0);
  }
}

namespace {

// Set up before the program starts (constant initialization): a handler may walk it at any time.
constinit std::array<TemporaryTable::Slot, kRecordedTemporarySlots> program_slots;
constinit TemporaryTable program_table(program_slots);
constinit TableRecorder program_recorder(program_table);

}  // namespace

TemporaryTable& ProgramTemporaries() { return program_table; }

void RemoveProgramTemporaries() { ProgramTemporaries().RemoveAll(); }

file_io::UniqueFd TableRecorder::Create(int folder_fd, std::string& name, std::size_t& record) {
  TemporaryTable::Made made = table_.Create(folder_fd);
  if (made.fd.get() < 0) {
    errno = made.error;
    return {};
  }
  name = std::move(made.name);
  record = made.slot;
  return std::move(made.fd);
}

int TableRecorder::RenameOnto(std::size_t record, const std::string& target) {
  return table_.RenameOnto(record, target);
}

void TableRecorder::Remove(std::size_t record) { table_.Remove(record); }

void RecordDeviceTemporaries() { file_io::SetTemporaryRecorder(&program_recorder); }

void RemoveTemporariesOnEndingSignals() {
  RecordDeviceTemporaries();
  for (int signal_number : kEndingSignals) {
    // A signal ignored from the start (SIGHUP under nohup, SIGINT in a background job) stays
    // ignored: the program was asked to run on through it.
    struct sigaction before {};
    if (sigaction(signal_number, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = EndAsTheSignalDoes;
    sigemptyset(&action.sa_mask);
    for (int other : kEndingSignals) sigaddset(&action.sa_mask, other);
    sigaction(signal_number, &action, nullptr);
  }
}

RecordedTemporary::RecordedTemporary(RecordedTemporary&& other) noexcept
    : folder_(std::move(other.folder_)),
      name_(std::move(other.name_)),
      slot_(other.slot_),
      recorded_(std::exchange(other.recorded_, false)) {}

RecordedTemporary& RecordedTemporary::operator=(RecordedTemporary&& other) noexcept {
  if (this != &other) {
    Remove();
    folder_ = std::move(other.folder_);
    name_ = std::move(other.name_);
    slot_ = other.slot_;
    recorded_ = std::exchange(other.recorded_, false);
  }
  return *this;
}

RecordedTemporary::~RecordedTemporary() { Remove(); }

file_io::UniqueFd RecordedTemporary::Create(file_io::UniqueFd folder, std::string& reason) {
  Remove();
  folder_ = std::move(folder);
  TemporaryTable::Made made = ProgramTemporaries().Create(folder_.get());
  reason = std::move(made.reason);
  if (made.fd.get() < 0) return {};
  name_ = std::move(made.name);
  slot_ = made.slot;
  recorded_ = true;
  return std::move(made.fd);
}

std::string RecordedTemporary::RenameOnto(const std::string& target) {
  if (!recorded_) return "the file was already removed";
  recorded_ = false;
  const int system_error = ProgramTemporaries().RenameOnto(slot_, target);
  return system_error == 0 ? std::string() : std::strerror(system_error);
}

void RecordedTemporary::Remove() {
  if (!std::exchange(recorded_, false)) return;
  ProgramTemporaries().Remove(slot_);
}

}  // namespace dotveil
