// The hidden temporary files that a host's outputs are written under, recorded while they exist
// so that a signal that ends the program removes them: a table of fixed size, filled and emptied
// without allocation, that a signal handler can walk. Each file is made, renamed and removed
// relative to a descriptor of its folder held open, so that it is found even when the folder has
// been moved or renamed meanwhile.
#pragma once

#include <array>
#include <atomic>
#include <csignal>
#include <cstddef>
#include <span>
#include <string>

#include "device/file_io.h"

namespace dotveil {

// The signals that ask a program to end.
inline constexpr std::array<int, 4> kEndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The table the program's own handler walks holds this many files at once: more than a batch's
// threads write (two threads for each of at most 1024 drawing turns, one file each).
inline constexpr std::size_t kRecordedTemporarySlots = 4096;
// Room for a temporary file's name and its terminating zero.
inline constexpr std::size_t kRecordedNameBytes = 80;

class TemporaryTable {
 public:
  // One recorded file. Free, being changed by its writer (never for longer than one call on the
  // file), or held: folder_fd and name are set.
  struct Slot {
    std::atomic<int> state{0};
    int folder_fd = -1;
    char name[kRecordedNameBytes] = {};
  };

  constexpr explicit TemporaryTable(std::span<Slot> slots) : slots_(slots) {}
  TemporaryTable(const TemporaryTable&) = delete;
  TemporaryTable& operator=(const TemporaryTable&) = delete;

  // What Create made: the new file's descriptor and name, and its slot; or, with no file made, the
  // reason (fd invalid) and the errno value that stands for it.
  struct Made {
    file_io::UniqueFd fd;
    std::string name;
    std::size_t slot = 0;
    std::string reason;
    int error = 0;
  };
  // Makes a new, empty file of a unique hidden name in the folder open as folder_fd (as
  // file_io::CreateUniqueFileAt makes it, never through a link nor onto an existing name) and
  // records it, in one step that the walk never sees half done. Nothing is made when every slot
  // is held or once RemoveAll has run. folder_fd must stay open until the file is forgotten.
  Made Create(int folder_fd);
  // Renames the file of slot onto target in the same folder and forgets it. The errno value of
  // the failure (0 for none), in which case the file is removed.
  int RenameOnto(std::size_t slot, const std::string& target);
  // Removes the file of slot and forgets it.
  void Remove(std::size_t slot);

  // Async-signal-safe: no file is made from now on, and every recorded one is removed.
  void RemoveAll();

 private:
  std::span<Slot> slots_;
  std::atomic<bool> ending_{false};
};

// The program's table, of kRecordedTemporarySlots.
TemporaryTable& ProgramTemporaries();

// Async-signal-safe: ProgramTemporaries().RemoveAll(), for a handler of the host's own.
void RemoveProgramTemporaries();

// The device's replacing files (data sets, palettes, the listing) recorded in a table: the
// device's temporaries come and go there as the host's own do.
class TableRecorder final : public file_io::TemporaryRecorder {
 public:
  constexpr explicit TableRecorder(TemporaryTable& table) : table_(table) {}
  file_io::UniqueFd Create(int folder_fd, std::string& name, std::size_t& record) override;
  int RenameOnto(std::size_t record, const std::string& target) override;
  void Remove(std::size_t record) override;

 private:
  TemporaryTable& table_;
};

// From now on the device's temporaries are recorded in the program's table.
void RecordDeviceTemporaries();

// Installs a handler for kEndingSignals that removes the program's temporaries and then ends the
// program as the signal's default action does; the device's temporaries are recorded from now on
// (RecordDeviceTemporaries). A signal already ignored when this is called stays ignored.
void RemoveTemporariesOnEndingSignals();

// A file recorded in the program's table, with the folder it was made in held open: removed when
// this goes, unless it was renamed onto its target first.
class RecordedTemporary {
 public:
  RecordedTemporary() = default;
  RecordedTemporary(RecordedTemporary&& other) noexcept;
  RecordedTemporary& operator=(RecordedTemporary&& other) noexcept;
  ~RecordedTemporary();

  // Makes the file in folder (taken over). Its descriptor, or invalid with the reason in reason.
  file_io::UniqueFd Create(file_io::UniqueFd folder, std::string& reason);
  // The reason it failed, "" for none; the file is gone from its temporary name either way.
  std::string RenameOnto(const std::string& target);
  void Remove();

  int folder_fd() const { return folder_.get(); }
  const std::string& name() const { return name_; }

 private:
  file_io::UniqueFd folder_;
  std::string name_;
  std::size_t slot_ = 0;
  bool recorded_ = false;
};

}  // namespace dotveil
