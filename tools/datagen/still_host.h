// A host for drawing the data files: it shows nothing, has no keyboard, and its clock stands
// still, so every file comes out the same on every build.
#pragma once

#include <chrono>
#include <stdexcept>

#include "device/host.h"

namespace dotveil::datagen {

class StillHost : public Host {
 public:
  static constexpr int kNoon = 12 * 60 * 60 * 100;  // hundredths since midnight

  void Present(const Frame&) override {}
  void PumpEvents(KeyQueue&) override {}
  void RequestKeys(KeyQueue&) override {
    throw std::logic_error("the data-file tool never asks for a key");
  }
  void WaitForInput(KeyQueue&) override {}
  void Pause(std::chrono::milliseconds) override {}
  void Bell() override {}
  int HundredthsSinceMidnight() override { return kNoon; }
  std::chrono::steady_clock::time_point SteadyNow() override {
    return std::chrono::steady_clock::now();
  }
};

}  // namespace dotveil::datagen
