/*
 * Builds the pull functions that hand an animation its depth fields and texture pictures one at a
 * time. Each depth source settles the picture size, checks it against the settings, then returns a
 * closure that gives a field at the oversampled width, or none after the last. The closures keep
 * their position behind shared pointers, so copies of one source advance together and a source
 * runs through once. Textures are asked for by frame number, which numbered pictures use and a
 * video ignores.
 */
#include "motion/frame_sources.h"

#include <cmath>
#include <memory>
#include <optional>
#include <utility>

#include "animation/animation_error.h"
#include "animation/depth_video.h"
#include "animation/video_frame_pictures.h"
#include "animation/video_reader.h"
#include "files/input_error.h"
#include "inputs/depth_field_input.h"
#include "inputs/model_depth_input.h"
#include "models/model_depth.h"
#include "pictures/texture_input.h"

namespace dotveil {

namespace {

namespace fs = std::filesystem;

// Only the width grows: with an oversampling of 4, a 640 x 480 picture takes depth fields of 2560
// x 480.
PictureSize DrawnSize(const PictureSize& size, const LinkedSettings& settings) {
  return {size.width_px * settings.oversampling, size.height_px};
}

DepthField ScaledTo(DepthField field, const PictureSize& drawn) {
  if (field.width_px() == drawn.width_px && field.height_px() == drawn.height_px) return field;
  return ScaleDepthField(field, drawn.width_px, drawn.height_px);
}

// The name with its number before the extension counted on by one, keeping its digits' width
// ("wave_009.png" to "wave_010.png"); none when it has no number there.
std::optional<fs::path> NextNumbered(const fs::path& path) {
  std::string stem = path.stem().string();
  std::size_t digits = stem.size();
  while (digits > 0 && stem[digits - 1] >= '0' && stem[digits - 1] <= '9') --digits;
  if (digits == stem.size()) return std::nullopt;
  // Adds one as on paper: trailing nines turn to zeros until a digit below nine takes the carry,
  // so 199 becomes 200.
  for (std::size_t i = stem.size(); i-- > digits;) {
    if (stem[i] != '9') {
      ++stem[i];
      return path.parent_path() / (stem + path.extension().string());
    }
    stem[i] = '0';
  }
  // Every digit was a nine and is a zero now, so the number grows by a digit: wave_99 becomes
  // wave_100.
  stem.insert(digits, "1");
  return path.parent_path() / (stem + path.extension().string());
}

bool IsPngName(const fs::path& path) {
  std::string extension = path.extension().string();
  for (char& c : extension)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return extension == ".png";
}

// The overload with an error code gives false instead of throwing when the path cannot be
// examined.
bool IsFile(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

// Cuts without enlarging: a 320 x 200 frame in a 640 x 100 window gives 320 x 100.
RgbPicture WindowOf(const RgbFrame& frame, const PictureSize& window) {
  const int width = std::min(frame.width_px, window.width_px);
  const int height = std::min(frame.height_px, window.height_px);
  RgbPicture picture{width, height, {}};
  picture.pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture.pixels.push_back(frame.at(x, y));
  return picture;
}

}  // namespace

DepthFrameSource MapFrames(const std::vector<std::string>& maps, const LinkedSettings& settings) {
  if (maps.empty()) throw AnimationError("no frames to draw: the animation would be empty");
  const DepthInputKind first_kind = KindOfDepthInput(maps.front());
  // value_or evaluates its argument either way, so the first map is asked for its own size even
  // when the settings give one.
  const PictureSize size = settings.size.value_or(OwnPictureSizeOf(maps.front(), first_kind));
  CheckLinkedPictureSize(size, settings);
  const PictureSize drawn = DrawnSize(size, settings);
  // std::function may copy the closure, and a copy must go on from the same map, so the index is
  // shared.
  auto next = std::make_shared<std::size_t>(0);
  return {[maps, drawn, next]() -> std::optional<DepthField> {
            if (*next == maps.size()) return std::nullopt;
            const std::string& map = maps[(*next)++];
            try {
              return std::move(
                  LoadScaledDepthFields(map, KindOfDepthInput(map), [drawn](const PictureSize&) {
                    return std::vector<PictureSize>{drawn};
                  }).front());
            } catch (const InputError& failure) {
              throw InputError(map + ": " + failure.what());
            }
          },
          size, static_cast<int>(maps.size())};
}

DepthFrameSource VideoDepthFrames(const fs::path& video, const LinkedSettings& settings) {
  PictureSize size;
  {
    // Opened only to learn the frame size, and closed at the end of this block before DepthVideo
    // is made from the same path.
    const VideoReader probe(video);
    size = settings.size.value_or(PictureSize{probe.width_px(), probe.height_px()});
  }
  CheckLinkedPictureSize(size, settings);
  const PictureSize drawn = DrawnSize(size, settings);
  auto frames = std::make_shared<DepthVideo>(video);
  return {[frames, drawn]() -> std::optional<DepthField> {
            std::optional<DepthField> field = frames->Next();
            if (!field) return std::nullopt;
            return ScaledTo(std::move(*field), drawn);
          },
          size, 0};
}

DepthFrameSource ModelTurnFrames(TriangleMesh mesh, ModelView view, double turn_deg, int frames,
                                 const LinkedSettings& settings) {
  const PictureSize size =
      settings.size.value_or(PictureSize{kDefaultModelWidthPx, kDefaultModelHeightPx});
  CheckLinkedPictureSize(size, settings);
  const PictureSize drawn = DrawnSize(size, settings);
  view.fit_sphere = true;
  // The separation is counted in picture pixels, so it is widened with the columns: 80 at an
  // oversampling of 4 becomes 320.
  const double eye_separation = settings.geometry.eye_separation_px() * settings.oversampling;
  auto shared = std::make_shared<TriangleMesh>(std::move(mesh));
  auto next = std::make_shared<int>(0);
  const double first_yaw = view.yaw_deg;
  return {[shared, next, view, first_yaw, turn_deg, frames, drawn,
           eye_separation]() mutable -> std::optional<DepthField> {
            // With frames at 0 this returns before the division below.
            if (*next == frames) return std::nullopt;
            // For 360 degrees over 36 frames, the last frame stands 350 degrees past the first, so
            // a full turn loops without repeating a view. Working from first_yaw each time keeps
            // rounding errors from adding up.
            view.yaw_deg = first_yaw + turn_deg * (*next)++ / frames;
            return RenderModelDepth(*shared, view, drawn.width_px, drawn.height_px, eye_separation);
          },
          size, frames};
}

bool IsAnimatedTexture(const fs::path& texture) {
  if (!IsPngName(texture)) return true;
  const std::optional<fs::path> second = NextNumbered(texture);
  // Both files must exist: wave_009.png with no wave_010.png beside it is a still.
  return second && IsFile(texture) && IsFile(*second);
}

TextureFrames AnimatedTexture(const fs::path& texture, const PictureSize& window) {
  if (IsPngName(texture)) {
    auto names = std::make_shared<std::vector<fs::path>>();
    // Stops at the first gap: with wave_1, wave_2 and wave_4 present, only the first two are used.
    // The list is made once, so pictures added later are not seen.
    for (std::optional<fs::path> name = texture; name && IsFile(*name); name = NextNumbered(*name))
      names->push_back(*name);
    if (names->empty()) names->push_back(texture);  // read, to fail with the reason
    return [names, window](int frame) {
      // With 3 pictures, frame 7 takes index 1. The list has at least one name, so the remainder
      // is defined.
      const fs::path& name = (*names)[static_cast<std::size_t>(frame) % names->size()];
      try {
        return ReadTexture(name, window);
      } catch (const InputError& failure) {
        throw InputError(name.string() + ": " + failure.what());
      }
    };
  }
  // A video read again from its start after its last frame.
  auto reader =
      std::make_shared<std::unique_ptr<VideoReader>>(std::make_unique<VideoReader>(texture));
  // Each call moves the video on by one whatever number it is given, so the caller must ask once a
  // frame, in order.
  return [reader, texture, window](int) {
    const AVFrame* frame = (*reader)->Next();
    if (!frame) {
      *reader = std::make_unique<VideoReader>(texture);
      frame = (*reader)->Next();
    }
    if (!frame) throw AnimationError("cannot read " + texture.string() + ": it has no frames");
    // The pixels are copied out here, so the picture does not depend on the reader's frame when a
    // later call moves on.
    return WindowOf(RgbOfFrame(*frame), window);
  };
}

}  // namespace dotveil
