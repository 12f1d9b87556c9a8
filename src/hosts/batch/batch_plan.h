// What one run of dotveil-render does, decided before anything is read or drawn: for each input
// its kind (from its name, once), the way it is drawn and the picture it is written to, checked
// against the other outputs and the files the run reads. The run carries the plan out and asks
// nothing again.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "hosts/batch/batch_options.h"
#include "inputs/depth_input.h"

namespace dotveil {

enum class DrawingWay {
  Classic,          // the program's own drawing, into a 640 x 480 picture
  Linked,           // the linked drawing of the whole field, scaled as the map is read
  LinkedWhileRead,  // a PNG map drawn in bands while it is decoded, never held whole
  HiddenText,       // the words of --text drawn by the linked method
};

struct PlannedInput {
  std::string name;  // as given; "--text" for the hidden text
  DepthInputKind kind = DepthInputKind::Unknown;
  DrawingWay way = DrawingWay::Classic;
  std::filesystem::path output;        // none for --check
  std::filesystem::path depth_output;  // --save-depth's file; none when not asked
};

struct BatchPlan {
  BatchOptions options;
  // Render: every input to draw; Check: the depth the stereogram is checked against.
  std::vector<PlannedInput> inputs;
  std::filesystem::path reveal_output;  // Reveal: the depth picture written
  bool makes_folder = false;        // -o names a folder, made before the first picture is written
  bool makes_depth_folder = false;  // so does --save-depth
  std::filesystem::path motion_output;  // an animation or stereo views: the one file written
};

// Throws UsageError for outputs that would clash or replace an input.
BatchPlan PlanBatch(BatchOptions options);

}  // namespace dotveil
