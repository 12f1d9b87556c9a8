// What every entry needs to run the program on one input: a host that hands out queued keys
// and nothing else, a device on a fresh folder of the process's scratch folder, the program's
// state with its end-of-file flag, and a checksum to fold results into.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "device/device.h"
#include "device/host.h"
#include "fuzz_entries.h"
#include "state/app_state.h"

namespace dotveil::fuzz {

// Thrown by the host when the program asks for a key and none is left; deliberately not a
// std::exception, so that it passes through anything in the program.
struct KeysUsedUp {};

class FuzzHost : public Host {
 public:
  void QueueKey(const Key& key) { pending_.push_back(key); }
  void QueueText(std::string_view text) {
    for (char c : text) pending_.push_back(CharKey(c));
  }

  // Everything still to type at once, as keys typed ahead wait in the keyboard buffer; the
  // device then presents the screen once per buffer rather than once per key.
  void RequestKeys(KeyQueue& keys) override {
    if (pending_.empty()) throw KeysUsedUp{};
    while (!pending_.empty() && keys.size() < KeyQueue::kCapacity) {
      keys.Push(pending_.front());
      pending_.pop_front();
    }
  }
  int HundredthsSinceMidnight() override { return 0; }
  // A clock that stands still: the device never finds it time to present.
  std::chrono::steady_clock::time_point SteadyNow() override { return {}; }

 private:
  std::deque<Key> pending_;
};

class FuzzSession {
 public:
  // A fresh, empty folder named after the entry, inside the process's scratch folder.
  explicit FuzzSession(std::string_view entry_name);

  Device& device() { return device_; }
  FuzzHost& host() { return host_; }
  AppState& state() { return state_; }
  const std::filesystem::path& folder() const { return folder_; }

  void WriteFile(std::string_view name, Bytes bytes) const;

 private:
  std::filesystem::path folder_;
  FuzzHost host_;
  Device device_;
  AppState state_;
};

// A PCX picture (its header, then one byte a pixel) of depth 8 in a square in the middle, 0
// around it.
const std::vector<std::uint8_t>& SquarePcx();
// The same depth picture as a PNG map (colour numbers as depth levels), written by the program's
// own picture writer.
void WriteSquarePng(const std::filesystem::path& path);

// FNV-1a over bytes, continuing from hash.
std::uint64_t Fold(std::uint64_t hash, std::span<const std::uint8_t> bytes);
std::uint64_t Fold(std::uint64_t hash, std::string_view text);
std::uint64_t FoldWords(std::uint64_t hash, std::span<const std::int16_t> words);
// The active screen's pixels (or text cells) and palette.
std::uint64_t FoldScreen(std::uint64_t hash, const Screen& screen);

inline constexpr std::uint64_t kFoldStart = 14695981039346656037ull;

}  // namespace dotveil::fuzz
