/*
 * Turns one set of studio settings into RGBA pixels. Draw takes its depths from a 3-D model, a
 * depth map or a hidden text, in that order of choice, renders the linked stereogram from them,
 * and then widens its colours to four bytes a pixel or decodes it back into grey depth. What was
 * read or computed stays in Kept, which Draw fills and points into while it renders. Maps,
 * textures and meshes stay under their path until Forget, so a file that changed needs Forget
 * before the next Draw; model views and text depths hold one entry at a time.
 */
#include "hosts/studio/studio_picture.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <new>
#include <stdexcept>
#include <tuple>

#include "classic/classic_picture.h"
#include "device/frame.h"
#include "inputs/depth_field_input.h"
#include "linked/depth_reveal.h"
#include "linked/hidden_text.h"
#include "linked/linked_check.h"
#include "linked/linked_render.h"
#include "models/load_model.h"
#include "models/model_depth.h"
#include "pictures/texture_input.h"
#include "sirds/linked_drawing.h"
#include "sirds/row_bands.h"

namespace dotveil {

namespace {

constexpr std::uint8_t kOpaque = 255;

// The hidden text's depths for one text, size and far plane's separation.
using TextKey = std::tuple<std::string, int, int, int>;
// A model's depths for one file, yaw, pitch, size and eye separation in pixels (which the fitting
// leaves free).
using ModelKey = std::tuple<std::string, double, double, int, int, double>;

// The two sides are chosen apart, so the proportions can change: width 800 and no height over an
// own size of 640 x 480 gives 800 x 480.
PictureSize SizeOf(const StudioSettings& settings, const PictureSize& own) {
  return {settings.width_px.value_or(own.width_px), settings.height_px.value_or(own.height_px)};
}

// Each pixel's four bytes from its index in the picture, the rows shared among the threads the
// picture is worth, as its drawing shares them.
template <class FourBytesOf>
std::vector<std::uint8_t> RgbaRows(const LinkedPicture& picture, const FourBytesOf& four_bytes_of) {
  const auto width = static_cast<std::size_t>(picture.width_px);
  const std::size_t pixels = width * static_cast<std::size_t>(picture.height_px);
  // Every byte is written below, alpha included.
  std::vector<std::uint8_t> rgba(pixels * 4);
  ForEachRowBand(
      picture.height_px,
      [&](int first_row, int end_row) {
        // end_row is exclusive: with a width of 100, first_row 2 and end_row 5 cover pixels 200 to
        // 499, bytes 800 to 1999. Bands write separate bytes and need no lock, but four_bytes_of
        // runs on several threads at once and must only read.
        for (std::size_t i = first_row * width; i < end_row * width; ++i)
          std::memcpy(rgba.data() + i * 4, four_bytes_of(i).data(), 4);
      },
      ThreadsWorthFor(pixels));
  return rgba;
}

StudioPicture RgbaOf(const LinkedPicture& picture) {
  StudioPicture out{picture.width_px, picture.height_px, {}, {}};
  if (picture.true_colour) {
    const std::vector<Rgb8>& pixels = picture.true_colour->pixels;
    out.rgba = RgbaRows(picture, [&pixels](std::size_t i) {
      return std::array<std::uint8_t, 4>{pixels[i].red, pixels[i].green, pixels[i].blue, kOpaque};
    });
    return out;
  }
  // The palette widened once, its colours looked up by index.
  std::array<std::array<std::uint8_t, 4>, 256> colours{};
  // All 256 entries are filled, so that an index past the end of a shorter palette gets the
  // default Rgb6 instead of reading outside the palette.
  for (std::size_t index = 0; index < colours.size(); ++index) {
    const Rgb6 levels = index < picture.palette.size() ? picture.palette[index] : Rgb6{};
    colours[index] = {WidenLevel(levels.red), WidenLevel(levels.green), WidenLevel(levels.blue),
                      kOpaque};
  }
  out.rgba = RgbaRows(picture, [&](std::size_t i) -> const std::array<std::uint8_t, 4>& {
    return colours[picture.pixels[i]];
  });
  return out;
}

// Decodes the finished picture's colours, not the depth field it was drawn from, so the geometry
// must be the one used for drawing. The size is taken from the decoded depth.
StudioPicture RevealedOf(const LinkedPicture& picture, const StereoGeometry& geometry) {
  const RevealedDepth revealed = RevealDepth(ColoursOfLinkedPicture(picture, 0), geometry);
  StudioPicture out{revealed.width_px, revealed.height_px, {}, {}};
  out.rgba.reserve(revealed.levels.size() * 4);
  for (const std::uint8_t grey : revealed.levels)
    out.rgba.insert(out.rgba.end(), {grey, grey, grey, kOpaque});
  out.note = DescribeReveal("the picture", "its depth", revealed);
  return out;
}

}  // namespace

struct StudioDrawing::Kept {
  std::map<std::string, LinkedDepthInput> maps;
  std::map<std::string, RgbPicture> textures;
  std::map<TextKey, DepthField> texts;
  std::map<std::string, TriangleMesh> meshes;
  // The depths of the model's last view, which a change of anything else draws from again.
  std::map<ModelKey, DepthField> model_views;

  // The model's depths at the picture's size, drawn as dotveil-render draws them.
  const DepthField& ModelDepth(const StudioSettings& settings, const PictureSize& size) {
    auto mesh = meshes.find(settings.depth_file);
    if (mesh == meshes.end())
      mesh = meshes.emplace(settings.depth_file, LoadModel(settings.depth_file)).first;
    const ModelView& view = settings.model_view;
    const double eye_separation_px = settings.geometry.eye_separation_px();
    // Seed, pattern, texture and guides are not in the key, so changing them reuses the depths.
    const ModelKey key{settings.depth_file, view.yaw_deg,   view.pitch_deg,
                       size.width_px,       size.height_px, eye_separation_px};
    auto found = model_views.find(key);
    if (found == model_views.end()) {
      // Emptied before rendering, so that the old and new depths are not held in memory together;
      // if rendering throws, nothing is kept and the next call tries again. A reference returned
      // earlier ends here.
      model_views.clear();
      try {
        found = model_views
                    .emplace(key, RenderModelDepth(mesh->second, view, size.width_px,
                                                   size.height_px, eye_separation_px))
                    .first;
      } catch (const std::invalid_argument& failure) {
        // std::invalid_argument is a logic_error, so it is rethrown as the std::runtime_error that
        // Draw's callers are promised.
        throw std::runtime_error(std::string("the model cannot be fitted: ") + failure.what());
      }
    }
    return found->second;
  }
};

StudioDrawing::StudioDrawing() : kept_(std::make_unique<Kept>()) {}
// Defined here, where Kept is complete, because unique_ptr needs the whole type to delete it.
StudioDrawing::~StudioDrawing() = default;

// Paths are compared as text with the strings the settings gave, so "a/b" and "a/./b" are
// different entries. Text depths stay, since they come from no file.
void StudioDrawing::Forget(const std::filesystem::path& path) {
  kept_->maps.erase(path.string());
  kept_->textures.erase(path.string());
  kept_->meshes.erase(path.string());
  std::erase_if(kept_->model_views,
                [&](const auto& kept) { return std::get<0>(kept.first) == path.string(); });
}

StudioPicture StudioDrawing::Draw(const StudioSettings& settings) {
  try {
    LinkedSettings linked;
    linked.geometry = settings.geometry;
    linked.seed = settings.seed;
    linked.guides = settings.guides;
    RenderSettings pattern;
    pattern.pattern_kind = settings.pattern_kind;
    pattern.scheme = settings.scheme;
    if (!settings.texture_file.empty()) {
      auto found = kept_->textures.find(settings.texture_file);
      if (found == kept_->textures.end())
        found = kept_->textures.emplace(settings.texture_file, ReadTexture(settings.texture_file))
                    .first;
      linked.texture = found->second;
    }

    const PictureSize fallback{kDefaultLinkedWidthPx, kDefaultLinkedHeightPx};
    // Points into kept_, so nothing may erase the entry before the rendering below is done.
    const DepthField* field = nullptr;
    PictureSize size;
    if (!settings.depth_file.empty() &&
        KindOfDepthInput(settings.depth_file) == DepthInputKind::Model) {
      // A model is drawn at the picture's size, 1920 x 1080 by default.
      size = SizeOf(settings, PictureSize{kDefaultModelWidthPx, kDefaultModelHeightPx});
      // Checked before ModelDepth, which renders at this size and may drop the last view.
      CheckLinkedPictureSize(size, linked);
      field = &kept_->ModelDepth(settings, size);
    } else if (!settings.depth_file.empty()) {
      auto found = kept_->maps.find(settings.depth_file);
      if (found == kept_->maps.end())
        found = kept_->maps.emplace(settings.depth_file, LoadLinkedDepthInput(settings.depth_file))
                    .first;
      const LinkedDepthInput& input = found->second;
      size = SizeOf(settings, input.has_own_size
                                  ? PictureSize{input.field.width_px(), input.field.height_px()}
                                  : fallback);
      field = &input.field;
    } else {
      const std::string characters = HiddenTextCharacters(settings.text);
      if (characters.empty())
        throw std::runtime_error(settings.text.empty()
                                     ? "Choose a depth map, or type a text to hide."
                                     : "The text has no character the program's font can show.");
      size = SizeOf(settings, fallback);
      CheckLinkedPictureSize(size, linked);
      const int far = settings.geometry.FarSeparation();
      // The key holds the characters HiddenTextCharacters returned, not the typed text, and the
      // separation as a whole number, so edits that change neither reuse the depths.
      const TextKey key{characters, size.width_px, size.height_px, far};
      auto found = kept_->texts.find(key);
      if (found == kept_->texts.end()) {
        // Only the text being typed is worth keeping.
        kept_->texts.clear();
        found = kept_->texts.emplace(key, HiddenTextDepth(characters, size, far)).first;
      }
      field = &found->second;
    }
    const LinkedPicture picture = RenderLinkedPicture(*field, size, linked, pattern);
    return settings.reveal ? RevealedOf(picture, settings.geometry) : RgbaOf(picture);
  } catch (const std::bad_alloc&) {
    // Covers reading, depths and rendering alike, since the whole body stands in the try.
    throw std::runtime_error("The picture takes more memory than the page has: make it smaller.");
  }
}

}  // namespace dotveil
