// The command line of dotveil-render:
//   dotveil-render DEPTH... -o OUT [--pattern dots|circles|squares] [--mode full|preview]
//                  [--palette 1|2|3|FILE.PAL] [--clock HH:MM:SS.hh] [--verify]
//                  [--method classic|sirds] [--dpi N] [--eyesep INCHES] [--depth FRACTION]
//                  [--cross-eyed] [--size WxH | --print WxHUNIT] [--seed N] [--texture FILE.png] [--guides]
//                  [--oversample N] [--tileable] [--magnify N]
//   dotveil-render MODEL... -o OUT [--up y|z] [--view YAW,PITCH[,ROLL]] [--fov DEG]
//                  [--model-relief F] [--save-depth FILE.png|DIR/] [the linked drawing's options]
//   dotveil-render --text WORDS -o OUT.png [the linked drawing's options]
//   dotveil-render --animate MAP...|VIDEO -o OUT.webp|.gif|.webm|.mp4|.mkv [--fps N] [--fresh-dots]
//                  [--share] [--quiet] [the linked drawing's options]
//   dotveil-render MODEL --turn DEG --frames N -o OUT [the same]
//   dotveil-render MAP --stereo side-by-side|anaglyph|wiggle --picture PHOTO.png -o OUT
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

#include "animation/frame_sink.h"
#include "classic/classic_picture.h"
#include "hosts/batch/batch_run.h"
#include "inputs/model_depth_input.h"
#include "linked/linked_render.h"
#include "motion/stereo_output.h"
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
inline constexpr int kMaxMagnification = 8;
inline constexpr int kMaxFps = 1000;
inline constexpr int kMaxFrames = 100000;

// One file drawn from all the inputs: an animation of maps or a video, a model turning, or stereo
// views of a picture.
enum class MotionKind { None, Animate, Turn, Stereo };
struct MotionOptions {
  MotionKind kind = MotionKind::None;
  FrameSinkOptions sink;  // --fps, --share
  bool fresh_dots = false;
  double turn_deg = 0;
  int frames = 0;
  StereoOutput stereo = StereoOutput::kSideBySide;
  std::string picture;
};

struct BatchOptions {
  BatchAction action = BatchAction::Render;
  std::vector<std::string> depth_inputs;  // as given
  std::string output;                     // -o, as given
  std::string stereogram;                 // --check, --reveal
  RenderSettings settings;                // the classic drawing's
  DrawingMethod method = DrawingMethod::Classic;
  StereoGeometry geometry;  // the linked drawing's, and the one --reveal decodes
  bool finds_geometry = false;  // --reveal without geometry options: found from the picture
  LinkedSettings linked;    // the rest of the linked drawing's, its texture read when drawing
  std::optional<std::filesystem::path> texture;
  std::optional<std::string> hidden_text;  // --text, drawn instead of depth inputs
  ModelDrawing model;                      // how 3-D model inputs are drawn
  std::string save_depth;                  // --save-depth, as given; empty: none
  MotionOptions motion;
  bool verify = false;
  bool quiet = false;  // no progress bar, no [n/N] lines
  unsigned jobs = 0;   // -j: how many inputs are drawn at once; 0: one per usable core
};

// Throws UsageError.
BatchOptions ParseBatchArguments(std::span<const std::string> arguments);

std::string BatchHelpText();

}  // namespace dotveil
