// The studio's drawing in the browser: draw(settings) and savePng(dpi) for the page's worker,
// over the studio's pictures. The settings come as the page's controls' texts; the files as
// paths in the module's own files, where the worker puts what the user chose.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "hosts/studio/studio_picture.h"
#include "hosts/studio/studio_png.h"
#include "hosts/studio/studio_settings.h"

namespace {

using emscripten::val;

dotveil::StudioDrawing& Drawing() {
  static dotveil::StudioDrawing drawing;
  return drawing;
}

// The picture last drawn, which savePng encodes.
dotveil::StudioPicture& Shown() {
  static dotveil::StudioPicture shown;
  return shown;
}

std::map<std::string, std::string> ControlsOf(const val& settings) {
  std::map<std::string, std::string> controls;
  const val keys = val::global("Object").call<val>("keys", settings);
  const int count = keys["length"].as<int>();
  for (int i = 0; i < count; ++i) {
    const std::string key = keys[i].as<std::string>();
    const val value = settings[key];
    const std::string type = value.typeOf().as<std::string>();
    if (type == "boolean")
      controls[key] = value.as<bool>() ? "true" : "false";
    else if (type == "string")
      controls[key] = value.as<std::string>();
  }
  return controls;
}

val Failure(const std::string& line) {
  val result = val::object();
  result.set("error", line);
  return result;
}

// {width, height, pixels (RGBA, a view of the module's memory until the next call), note}, or
// {error}.
val Draw(val settings) {
  try {
    Shown() = Drawing().Draw(dotveil::ReadStudioSettings(ControlsOf(settings)));
    const dotveil::StudioPicture& picture = Shown();
    val result = val::object();
    result.set("width", picture.width_px);
    result.set("height", picture.height_px);
    result.set("pixels",
               val(emscripten::typed_memory_view(picture.rgba.size(), picture.rgba.data())));
    result.set("note", picture.note);
    return result;
  } catch (const std::exception& failure) {
    return Failure(failure.what());
  }
}

// Files of this path are read again at the next drawing.
void Forget(std::string path) { Drawing().Forget(path); }

// {bytes (a view of the module's memory until the next call)}, or {error}.
val SavePng(std::string dpi) {
  static std::vector<std::uint8_t> encoded;
  try {
    if (Shown().rgba.empty()) return Failure("There is no picture to save yet.");
    const std::map<std::string, std::string> controls{{"dpi", dpi}};
    encoded = dotveil::EncodeStudioPng(Shown(), dotveil::ReadStudioSettings(controls).dpi);
    val result = val::object();
    result.set("bytes", val(emscripten::typed_memory_view(encoded.size(), encoded.data())));
    return result;
  } catch (const std::exception& failure) {
    return Failure(failure.what());
  }
}

}  // namespace

EMSCRIPTEN_BINDINGS(studio) {
  emscripten::function("draw", &Draw);
  emscripten::function("forget", &Forget);
  emscripten::function("savePng", &SavePng);
}
