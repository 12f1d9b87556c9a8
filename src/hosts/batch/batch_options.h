// The command line of dotveil-render:
//   dotveil-render DEPTH... -o OUT [--pattern dots|circles|squares] [--mode full|preview]
//                  [--palette 1|2|3|FILE.PAL] [--clock HH:MM:SS.hh] [--verify]
//                  [--method classic|sirds] [--dpi N] [--eyesep INCHES] [--depth FRACTION]
//                  [--cross-eyed] [--size WxH] [--seed N] [--texture FILE.png] [--guides]
//                  [--oversample N]
//   dotveil-render MODEL... -o OUT [--up y|z] [--view YAW,PITCH[,ROLL]] [--fov DEG]
//                  [--model-relief F] [--save-depth FILE.png|DIR/] [the linked drawing's options]
//   dotveil-render --text WORDS -o OUT.png [the linked drawing's options]
//   dotveil-render --check STEREOGRAM.png DEPTH
//   dotveil-render --reveal STEREOGRAM.png -o DEPTH.png [--dpi N] [--eyesep INCHES]
//                  [--depth FRACTION] [--cross-eyed]
//   dotveil-render --help
//   dotveil-render --version
#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "classic/classic_picture.h"
#include "hosts/batch/batch_run.h"
#include "inputs/model_depth_input.h"
#include "linked/linked_render.h"
#include "sirds/stereo_geometry.h"

namespace dotveil {

// Arguments that do not make a valid command; the message says what is wrong.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class BatchAction { Render, Check, Reveal, Help, Version };

// classic: the program's own drawing on its 640 x 480 screen; sirds: the linked drawing with
// hidden-surface removal at any size.
enum class DrawingMethod { Classic, Sirds };

// The limits of the linked drawing's geometry options.
inline constexpr double kMaxDpi = 10000.0;
inline constexpr double kMaxEyeSeparationInches = 100.0;
inline constexpr int kMaxOversampling = 8;

struct BatchOptions {
  BatchAction action = BatchAction::Render;
  std::vector<std::string> depth_inputs;  // as given
  std::string output;                     // -o, as given
  std::string stereogram;                 // --check, --reveal
  RenderSettings settings;                // the classic drawing's
  DrawingMethod method = DrawingMethod::Classic;
  StereoGeometry geometry;  // the linked drawing's, and the one --reveal decodes
  LinkedSettings linked;    // the rest of the linked drawing's, its texture read when drawing
  std::optional<std::filesystem::path> texture;
  std::optional<std::string> hidden_text;  // --text, drawn instead of depth inputs
  ModelDrawing model;                      // how 3-D model inputs are drawn
  std::string save_depth;                  // --save-depth, as given; empty: none
  bool verify = false;
  unsigned jobs = 0;  // -j: how many inputs are drawn at once; 0: one per usable core
};

// Throws UsageError.
BatchOptions ParseBatchArguments(std::span<const std::string> arguments);

std::string BatchHelpText();

}  // namespace dotveil
