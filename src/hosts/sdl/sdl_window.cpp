#include "hosts/sdl/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <array>

#include "device/screen.h"
#include "hosts/common/letterbox.h"
#include "hosts/sdl/desktop_full_screen.h"
#include "hosts/sdl/sdl_error.h"

namespace dotveil {

namespace {

constexpr const char* kWindowTitle = "Dotveil";
constexpr int kMinimumWidthPx = 320;
constexpr int kMinimumHeightPx = 240;

// The first window size: the 640 x 480 screen at the largest whole scale that leaves some of
// the desktop free.
SDL_Point FirstWindowSize() {
  const DisplaySize unit = UnitDisplaySize(Screen::kMaxWidthPx);
  SDL_Rect usable{};
  int scale = 1;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
    scale = std::max(
        1, std::min(usable.w * 9 / 10 / unit.width_px, usable.h * 9 / 10 / unit.height_px));
  return {unit.width_px * scale, unit.height_px * scale};
}

}  // namespace

SdlWindow::SdlWindow() {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // Presenting never waits for the display: the program's timing is its own.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  const SDL_Point size = FirstWindowSize();
  // Hidden until the renderer exists: a renderer may replace the window it is given by one of
  // another kind, and the user would see the first one flash up and go.
  window_ =
      SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  if (!window_) throw SdlError("cannot open the window");
  SDL_SetWindowMinimumSize(window_, kMinimumWidthPx, kMinimumHeightPx);
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    SDL_DestroyWindow(window_);
    throw SdlError("cannot draw in the window");
  }
  SDL_ShowWindow(window_);
  Redraw();
}

SdlWindow::~SdlWindow() {
  if (texture_) SDL_DestroyTexture(texture_);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
}

void SdlWindow::MakeTexture(int width_px, int height_px) {
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                               width_px, height_px);
  if (!texture_) throw SdlError("cannot make the screen texture");
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  texture_width_px_ = width_px;
  texture_height_px_ = height_px;
}

void SdlWindow::Show(const Frame& frame) {
  // One table per picture: the palette widened once, then one look-up per pixel.
  std::array<std::uint32_t, 256> colours{};
  const std::size_t entries = std::min(frame.palette.size(), colours.size());
  for (std::size_t i = 0; i < entries; ++i) {
    const Rgb6& level = frame.palette[i];
    colours[i] = static_cast<std::uint32_t>(WidenLevel(level.red)) << 16 |
                 static_cast<std::uint32_t>(WidenLevel(level.green)) << 8 | WidenLevel(level.blue);
  }
  // A new mode brings a texture of its own size.
  if (!texture_ || frame.width_px != texture_width_px_ || frame.height_px != texture_height_px_)
    MakeTexture(frame.width_px, frame.height_px);
  rgb_.resize(frame.pixels.size());
  std::transform(frame.pixels.begin(), frame.pixels.end(), rgb_.begin(),
                 [&colours](std::uint8_t colour) { return colours[colour]; });
  Upload();
  Redraw();
}

void SdlWindow::Upload() {
  if (!texture_ || rgb_.empty()) return;
  SDL_UpdateTexture(texture_, nullptr, rgb_.data(),
                    texture_width_px_ * static_cast<int>(sizeof(std::uint32_t)));
}

void SdlWindow::RestoreTexture() {
  if (!texture_) return;
  MakeTexture(texture_width_px_, texture_height_px_);
  Upload();
  Redraw();
}

void SdlWindow::Redraw() {
  int output_width_px = 0;
  int output_height_px = 0;
  if (SDL_GetRendererOutputSize(renderer_, &output_width_px, &output_height_px) != 0) return;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (texture_) {
    const PixelRect place = LetterboxRect(output_width_px, output_height_px, texture_width_px_);
    const SDL_Rect target{place.x, place.y, place.width_px, place.height_px};
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  }
  SDL_RenderPresent(renderer_);
}

void SdlWindow::ToggleFullScreen() {
  if (covering_display_) {
    // Back to the window as it was before.
    covering_display_ = false;
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
  } else if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    SDL_SetWindowFullscreen(window_, 0);
  } else if (DesktopMakesFullScreen(window_)) {
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    // No one would answer a full-screen request: the window itself is made to cover the display.
    SDL_Rect display{};
    const int index = SDL_GetWindowDisplayIndex(window_);
    if (index < 0 || SDL_GetDisplayBounds(index, &display) != 0) return;
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    covering_display_ = true;
    SDL_SetWindowPosition(window_, display.x, display.y);
    SDL_SetWindowSize(window_, display.w, display.h);
    SDL_RaiseWindow(window_);
  }
  Redraw();
}

}  // namespace dotveil
