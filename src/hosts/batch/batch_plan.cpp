// The plan of a run: outputs worked out and checked, each input's kind and way of drawing
// decided once, before anything is drawn.
#include "hosts/batch/batch_plan.h"

#include <cctype>
#include <optional>
#include <utility>

#include "files/file_identity.h"
#include "inputs/map_drawn_while_read.h"

namespace dotveil {

namespace {

namespace fs = std::filesystem;

constexpr const char* kOutputExtension = ".png";

bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code error;
  if (fs::equivalent(a, b, error)) return true;
  return fs::weakly_canonical(a, error) == fs::weakly_canonical(b, error) && !error;
}

bool IsPngName(const std::string& output) {
  std::string extension = fs::path(output).extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == kOutputExtension;
}

bool NamesFolder(const std::string& output) {
  std::error_code error;
  return output.ends_with('/') || fs::is_directory(output, error);
}

// The picture each input is written to; UsageError for outputs that would clash.
std::vector<fs::path> OutputsOf(const BatchOptions& options) {
  const std::vector<std::string>& inputs = options.depth_inputs;
  std::vector<fs::path> outputs;
  if (options.hidden_text && NamesFolder(options.output))
    throw UsageError("--text makes one picture: give -o OUT.png, not the folder " + options.output);
  if (NamesFolder(options.output)) {
    for (const std::string& input : inputs)
      outputs.push_back(fs::path(options.output) /
                        (fs::path(input).stem().string() + kOutputExtension));
  } else {
    if (inputs.size() > 1)
      throw UsageError("several depth inputs need -o DIR/, a folder, not the file " +
                       options.output);
    // The picture is PNG data: under another extension a viewer would take it for what it is not.
    if (!IsPngName(options.output))
      throw UsageError("the output " + options.output +
                       " is not a .png name: the pictures are written as PNG");
    outputs.emplace_back(options.output);
  }
  // Every name made canonical once, every look-up in a hash table: linear in the inputs.
  FileIdentities sources;  // tags: the inputs' indices, then the palette file, the texture
  for (std::size_t i = 0; i < inputs.size(); ++i) sources.Add(inputs[i], i);
  const std::size_t palette_tag = inputs.size(), texture_tag = inputs.size() + 1;
  if (options.settings.palette_file) sources.Add(*options.settings.palette_file, palette_tag);
  if (options.texture) sources.Add(*options.texture, texture_tag);
  FileIdentities written;  // tags: the outputs' indices
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    if (const std::optional<std::size_t> first = written.FindOrAdd(outputs[i], i))
      throw UsageError(inputs[*first] + " and " + inputs[i] + " would both be written to " +
                       outputs[i].string());
    const std::optional<std::size_t> source = sources.Find(outputs[i]);
    if (!source) continue;
    const std::string replaced = *source == palette_tag   ? "the palette file"
                                 : *source == texture_tag ? "the texture"
                                                          : "the input " + inputs[*source];
    throw UsageError("the output " + outputs[i].string() + " would replace " + replaced);
  }
  return outputs;
}

// The picture --reveal writes: -o as given, or STEM.png inside it when it names a folder.
fs::path RevealOutputOf(const BatchOptions& options) {
  const bool folder = NamesFolder(options.output);
  if (!folder && !IsPngName(options.output))
    throw UsageError("the output " + options.output +
                     " is not a .png name: the depth picture is written as PNG");
  const fs::path output =
      folder ? fs::path(options.output) /
                   (fs::path(options.stereogram).stem().string() + kOutputExtension)
             : fs::path(options.output);
  if (SameFile(output, options.stereogram))
    throw UsageError("the output " + output.string() + " would replace the stereogram " +
                     options.stereogram);
  return output;
}

// The depth each input is saved to with --save-depth: the file, or DIR/NAME-depth.png for each;
// none may replace a file the run reads or writes.
void SetDepthOutputs(const BatchOptions& options, std::vector<PlannedInput>& inputs) {
  const std::string& depths = options.save_depth;
  if (depths.empty()) return;
  const bool folder = NamesFolder(depths);
  if (!folder && inputs.size() > 1)
    throw UsageError("several inputs need --save-depth DIR/, a folder, not the file " + depths);
  if (!folder && !IsPngName(depths))
    throw UsageError("--save-depth " + depths + " is not a .png name: the depth is written as PNG");
  FileIdentities taken;  // tags: the inputs, their pictures, the palette file, the texture
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    if (inputs[i].way != DrawingWay::HiddenText) taken.Add(inputs[i].name, 0);
    taken.Add(inputs[i].output, 0);
  }
  if (options.settings.palette_file) taken.Add(*options.settings.palette_file, 0);
  if (options.texture) taken.Add(*options.texture, 0);
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    const std::string stem =
        inputs[i].way == DrawingWay::HiddenText ? "text" : fs::path(inputs[i].name).stem().string();
    inputs[i].depth_output =
        folder ? fs::path(depths) / (stem + "-depth" + kOutputExtension) : fs::path(depths);
    if (taken.FindOrAdd(inputs[i].depth_output, 0))
      throw UsageError("--save-depth: " + inputs[i].depth_output.string() +
                       " would replace a file this run reads or writes");
  }
}

// The one file of an animation or stereo views, which must not replace a file the run reads.
fs::path MotionOutputOf(const BatchOptions& options) {
  if (NamesFolder(options.output))
    throw UsageError("an animation or stereo views make one file: give -o OUT, not the folder " +
                     options.output);
  std::vector<std::string> read = options.depth_inputs;
  read.push_back(options.motion.picture);
  if (options.texture) read.push_back(options.texture->string());
  if (options.settings.palette_file) read.push_back(options.settings.palette_file->string());
  FileIdentities sources;
  for (std::size_t i = 0; i < read.size(); ++i)
    if (!read[i].empty()) sources.Add(read[i], i);
  if (const std::optional<std::size_t> source = sources.Find(options.output))
    throw UsageError("the output " + options.output + " would replace " + read[*source]);
  return options.output;
}

DrawingWay WayOf(const BatchOptions& options, DepthInputKind kind) {
  if (options.method == DrawingMethod::Classic) return DrawingWay::Classic;
  // The texture is read once the plan is made: its name tells that there is one.
  if (!options.verify && options.save_depth.empty() && kind == DepthInputKind::PngDepthMap &&
      !options.texture && DrawnWhileRead(options.linked))
    return DrawingWay::LinkedWhileRead;
  return DrawingWay::Linked;
}

}  // namespace

BatchPlan PlanBatch(BatchOptions options) {
  BatchPlan plan;
  plan.makes_folder = NamesFolder(options.output);
  switch (options.action) {
    case BatchAction::Render:
      if (options.motion.kind != MotionKind::None) {
        plan.motion_output = MotionOutputOf(options);
        plan.makes_folder = false;
        for (const std::string& input : options.depth_inputs)
          plan.inputs.push_back({input, KindOfDepthInput(input), DrawingWay::Linked, {}, {}});
        break;
      }
      if (options.hidden_text) {
        plan.inputs.push_back({"--text",
                               DepthInputKind::Unknown,
                               DrawingWay::HiddenText,
                               OutputsOf(options).front(),
                               {}});
      } else {
        const std::vector<fs::path> outputs = OutputsOf(options);
        for (std::size_t i = 0; i < outputs.size(); ++i) {
          const std::string& input = options.depth_inputs[i];
          const DepthInputKind kind = KindOfDepthInput(input);
          plan.inputs.push_back({input, kind, WayOf(options, kind), outputs[i], {}});
        }
      }
      SetDepthOutputs(options, plan.inputs);
      plan.makes_depth_folder = !options.save_depth.empty() && NamesFolder(options.save_depth);
      // A model drawn alone has every core; in a batch the cores draw inputs.
      options.model.threads = plan.inputs.size() == 1 ? 0 : 1;
      break;
    case BatchAction::Check: {
      const std::string& depth = options.depth_inputs.front();
      plan.inputs.push_back(
          {depth,
           KindOfDepthInput(depth),
           options.method == DrawingMethod::Sirds ? DrawingWay::Linked : DrawingWay::Classic,
           {},
           {}});
      break;
    }
    case BatchAction::Reveal:
      plan.reveal_output = RevealOutputOf(options);
      break;
    case BatchAction::Help:
    case BatchAction::Version:
      break;
  }
  plan.options = std::move(options);
  return plan;
}

}  // namespace dotveil
