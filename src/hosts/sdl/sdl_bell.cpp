#include "hosts/sdl/sdl_bell.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <iostream>

#include "hosts/common/bell_tone.h"

namespace dotveil {

namespace {

using bell_tone::kDurationMs;
using bell_tone::kFadeMs;
using bell_tone::kHz;
using bell_tone::kMaxQueuedTones;
constexpr int kWantedSampleRate = 44100;
constexpr std::int16_t kAmplitude = 6000;

// A square wave with short linear fades at both ends.
std::vector<std::int16_t> MakeTone(int sample_rate) {
  const int samples = sample_rate * kDurationMs / 1000;
  const int fade = sample_rate * kFadeMs / 1000;
  std::vector<std::int16_t> tone(static_cast<std::size_t>(samples));
  for (int i = 0; i < samples; ++i) {
    const bool high = (static_cast<long long>(i) * kHz * 2 / sample_rate) % 2 == 0;
    int level = high ? kAmplitude : -kAmplitude;
    const int edge = std::min(i, samples - 1 - i);
    if (edge < fade) level = level * edge / fade;
    tone[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(level);
  }
  return tone;
}

// The sound library SDL talks to on Linux writes a screenful of its own lines to standard error
// when there is no sound card, before SDL can say so in one. Its error printer is replaced by one
// that prints nothing, in the copy of the library that SDL will load too; where the library is
// not installed there is nothing to quieten.
using AlsaErrorPrinter = void (*)(const char* file, int line, const char* function, int error,
                                  const char* format, ...);
void PrintNothing(const char*, int, const char*, int, const char*, ...) {}

void QuietenSoundLibrary() {
  void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!library) return;
  using SetPrinter = int (*)(AlsaErrorPrinter);
  if (auto* set_printer = reinterpret_cast<SetPrinter>(dlsym(library, "snd_lib_error_set_handler")))
    set_printer(PrintNothing);
  // The library stays loaded, with its printer set, for the rest of the run.
}

}  // namespace

SdlBell::~SdlBell() {
  if (device_) {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

bool SdlBell::Open() {
  tried_ = true;
  QuietenSoundLibrary();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::cerr << "dotveil: no sound for the bell: " << SDL_GetError() << '\n';
    return false;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = kWantedSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 1024;
  SDL_AudioSpec got{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (!device_) {
    std::cerr << "dotveil: no sound for the bell: " << SDL_GetError() << '\n';
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  sample_rate_ = got.freq;
  tone_ = MakeTone(sample_rate_);
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlBell::Ring() {
  if (!tried_) Open();
  if (!device_ || tone_.empty()) return;
  const std::uint32_t tone_bytes = static_cast<std::uint32_t>(tone_.size() * sizeof(tone_[0]));
  if (SDL_GetQueuedAudioSize(device_) >= tone_bytes * kMaxQueuedTones) return;
  SDL_QueueAudio(device_, tone_.data(), tone_bytes);
}

}  // namespace dotveil
