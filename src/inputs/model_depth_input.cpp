/*
 * The words for a model's view are checked option by option into a ModelView, and a bad one ends
 * in std::invalid_argument naming its option. Loading asks sizes_for which sizes are wanted,
 * renders the model once at the picture's own size and scales that one field to each of them. A
 * bad model file and a failed fitting both leave as InputError.
 */
#include "inputs/model_depth_input.h"

#include <cmath>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "files/input_error.h"
#include "models/load_model.h"
#include "models/model_depth.h"
#include "models/model_error.h"

namespace dotveil {

namespace {

// A finite decimal number and nothing else, without a sign of plus or spaces; nullopt for
// anything else. Read in the classic locale by a stream, as the web page's C++ library has no
// std::from_chars for doubles.
std::optional<double> DecimalOf(std::string_view text) {
  // The stream would take a leading plus as part of the number, so it is refused here; the test
  // for empty comes first because front() needs a character.
  if (text.empty() || text.front() == '+') return std::nullopt;
  std::istringstream in{std::string(text)};
  in.imbue(std::locale::classic());
  double value = 0;
  in >> std::noskipws >> value;
  // Whatever is left after the number refuses the text: "30deg" reads 30 and then stops at the d.
  if (in.fail() || in.peek() != std::char_traits<char>::eof() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

// "YAW,PITCH" or "YAW,PITCH,ROLL", into the view.
void SetTurns(const std::string& text, ModelView& view) {
  std::vector<double> turns;
  for (std::size_t start = 0;;) {
    // Without a further comma, find gives npos and the minimum makes it the text's end, which
    // marks the last piece.
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const std::optional<double> turn =
        DecimalOf(std::string_view(text).substr(start, comma - start));
    // An empty piece is no number, so "30,,5" and "30,20," both break out to the throw below.
    if (!turn) break;
    turns.push_back(*turn);
    if (comma == text.size()) {
      // The count is known only at the last piece; the view stays untouched until it is found
      // right.
      if (turns.size() < 2 || turns.size() > 3) break;
      view.yaw_deg = turns[0];
      view.pitch_deg = turns[1];
      view.roll_deg = turns.size() == 3 ? turns[2] : 0;
      return;
    }
    start = comma + 1;
  }
  throw std::invalid_argument("\"" + text +
                              "\" is not YAW,PITCH or YAW,PITCH,ROLL in degrees for --view");
}

}  // namespace

ModelView ModelViewOf(const ModelViewWords& words) {
  ModelView view;
  if (words.up) {
    if (*words.up != "y" && *words.up != "z")
      throw std::invalid_argument("\"" + *words.up + "\" is not y or z for --up");
    view.up = *words.up == "y" ? Up::kY : Up::kZ;
  }
  if (words.view) SetTurns(*words.view, view);
  if (words.fov) {
    const std::optional<double> fov = DecimalOf(*words.fov);
    if (!fov || !(*fov > 0 && *fov < 180))
      throw std::invalid_argument("\"" + *words.fov +
                                  "\" is not an angle in degrees above 0 and below 180 for --fov");
    view.fov_deg = fov;
  }
  if (words.relief) {
    const std::optional<double> relief = DecimalOf(*words.relief);
    if (!relief || !(*relief > 0 && *relief <= 1))
      throw std::invalid_argument("\"" + *words.relief +
                                  "\" is not a fraction above 0 and at most 1 for --model-relief");
    view.relief = *relief;
  }
  // The whole view is checked once more when its parts are together, also when no words were
  // given.
  CheckModelView(view);
  return view;
}

std::vector<DepthField> LoadScaledModelFields(const std::filesystem::path& path,
                                              const ModelDrawing& drawing,
                                              const FieldSizesFor& sizes_for) {
  const std::vector<PictureSize> sizes =
      sizes_for(PictureSize{kDefaultModelWidthPx, kDefaultModelHeightPx});
  if (sizes.empty()) return {};
  // Only the width carries the oversampling: a first size of 3840 x 1080 at 2 draws the model at
  // 1920 x 1080.
  const PictureSize picture{sizes.front().width_px / drawing.oversampling, sizes.front().height_px};
  DepthField drawn;
  try {
    drawn = RenderModelDepth(LoadModel(path), drawing.view, picture.width_px, picture.height_px,
                             drawing.eye_separation_px, drawing.threads);
  } catch (const ModelError& failure) {
    throw InputError(failure.what());
  } catch (const std::invalid_argument& failure) {
    // A picture the eye separation leaves no width in: said as the drawing says it.
    throw InputError(std::string("the model cannot be fitted: ") + failure.what());
  }
  std::vector<DepthField> fields;
  for (const PictureSize& size : sizes)
    fields.push_back(ScaleDepthField(drawn, size.width_px, size.height_px));
  return fields;
}

}  // namespace dotveil
