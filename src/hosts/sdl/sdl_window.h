// The window that shows the screen: one streaming texture the size of the active mode's
// picture, drawn with nearest filtering into the exact 4:3 letterbox of the window.
#pragma once

#include <cstdint>
#include <vector>

#include "device/frame.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace dotveil {

class SdlWindow {
 public:
  SdlWindow();  // throws SdlError
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Converts the indexed picture through its palette, uploads it and shows it.
  void Show(const Frame& frame);
  // Draws the last picture again (the window was resized, uncovered or reset).
  void Redraw();
  // Full screen on and off: asked of the desktop, or done by the window itself where no window
  // manager would answer.
  void ToggleFullScreen();
  // The renderer lost its textures: upload the last picture anew.
  void RestoreTexture();

 private:
  void MakeTexture(int width_px, int height_px);
  void Upload();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int texture_width_px_ = 0;
  int texture_height_px_ = 0;
  std::vector<std::uint32_t> rgb_;  // the last picture, as 0x00RRGGBB per pixel
  // Full screen where the desktop will not make it: the window covers the display, and this is
  // where it stood before.
  bool covering_display_ = false;
  struct {
    int x = 0, y = 0, w = 0, h = 0;
  } windowed_;
};

}  // namespace dotveil
