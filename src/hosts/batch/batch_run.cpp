// Running dotveil-render: the plan made before anything is drawn, then each input drawn as it
// plans, written and, when asked, checked; a failing input is reported and the rest go on.
#include "hosts/batch/batch_run.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <future>
#include <new>
#include <sstream>

#include "animation/progress_bar.h"
#include "classic/classic_picture.h"
#include "classic/depth_check.h"
#include "device/ordered_jobs.h"
#include "files/input_error.h"
#include "hosts/batch/batch_options.h"
#include "hosts/batch/batch_plan.h"
#include "hosts/batch/drawing_turns.h"
#include "hosts/batch/installed_samples.h"
#include "hosts/batch/open_files.h"
#include "hosts/common/program_version.h"
#include "hosts/common/terminal_text.h"
#include "inputs/depth_field_input.h"
#include "inputs/depth_input.h"
#include "inputs/linked_output.h"
#include "inputs/map_drawn_while_read.h"
#include "linked/depth_reveal.h"
#include "linked/hidden_text.h"
#include "linked/linked_check.h"
#include "linked/linked_render.h"
#include "motion/animation_inputs.h"
#include "palette/palette_file_input.h"
#include "pictures/depth_field_png.h"
#include "pictures/frame_png.h"
#include "pictures/pcx_layout.h"
#include "pictures/stereogram_colours.h"
#include "pictures/stereogram_input.h"
#include "pictures/texture_input.h"
#include "sirds/geometry_finder.h"
#include "sirds/row_bands.h"

namespace dotveil {

namespace {

namespace fs = std::filesystem;

constexpr const char* kProgramName = "dotveil-render";
constexpr unsigned kThreadsPerTurn = 2;
constexpr const char* kOutOfMemory = "out of memory";
// A batch of this many inputs or more shows a progress bar on a terminal.
constexpr std::size_t kProgressBarInputs = 10;

// Names and texts in messages come from the command line and from files: printed escaped.
void Report(std::ostream& err, const std::string& message) {
  err << kProgramName << ": " << ForTerminal(message) << '\n';
}

// Writes text to out, flushed: the reason it could not be written (errno's, taken at once), ""
// when it was. A reader of a pipe that went away (EPIPE, SIGPIPE ignored) leaves out failed.
std::string WriteResults(std::ostream& out, const std::string& text) {
  errno = 0;
  out << text << std::flush;
  if (out) return {};
  return errno ? std::strerror(errno) : "the stream failed";
}

// A classic picture written under its temporary name, and checked when asked (named by checked).
struct ClassicDrawing {
  PendingReplacement written;
  std::optional<DepthCheck> check;
  std::string checked;
};

// How one input is drawn: from the pattern of every input, when the clock stands still (null
// when it runs), and on one thread, or on two for an input drawn alone.
struct ClassicWay {
  SharedPattern* shared = nullptr;
  unsigned threads = 1;
};

// The screen and the depth are given back on return, before anyone waits for the disk.
ClassicDrawing DrawClassicPicture(const PlannedInput& planned, const BatchOptions& options,
                                  const ClassicWay& way, std::ostream& err) {
  const std::string& input = planned.name;
  StereogramScreen screen(options.settings);
  const auto build_pattern = [&screen, &way] {
    way.shared ? screen.BuildPattern(*way.shared) : screen.BuildPattern();
  };
  // A PCX picture's layout is read from the one descriptor its pixels are read from.
  std::optional<std::optional<PcxLayout>> pcx_layout;
  if (planned.kind == DepthInputKind::PcxPicture) pcx_layout.emplace();
  std::optional<PcxLayout>* const layout_out = pcx_layout ? &*pcx_layout : nullptr;
  const auto load_with_pattern = [&] {
    if (way.threads == 1) {
      build_pattern();
      return LoadDepthInput(input, planned.kind, layout_out);
    }
    // The pattern does not depend on the depth: it is built on a thread of its own meanwhile.
    std::future<void> pattern = std::async(std::launch::async, build_pattern);
    DepthPlanes loaded = LoadDepthInput(input, planned.kind, layout_out);
    pattern.get();
    return loaded;
  };
  const DepthPlanes planes = load_with_pattern();
  ClassicDrawing drawing{{}, std::nullopt, input};
  // A PCX picture the import does not read as it is: what was found, and what is drawn.
  if (pcx_layout)
    if (const std::optional<PcxLayout>& layout = *pcx_layout;
        layout && !layout->AsTheImportReadsIt()) {
      for (const std::string& line : DescribePcxLayout(*layout)) Report(err, input + ": " + line);
      if (!layout->LaidOutAsTheImportReadsIt())
        drawing.checked += " (drawn: " + DrawnPartOf(*layout) + ")";
    }
  screen.Draw(planes, way.threads);
  drawing.written = StartFramePng(screen.picture(), planned.output);
  if (options.verify)
    drawing.check = CheckStereogram(screen.picture(), planes, options.settings.mode);
  return drawing;
}

// False when --verify finds that the shape will not show. The check is told once the picture
// is on disk under its name.
bool DrawClassic(const PlannedInput& input, const BatchOptions& options, const ClassicWay& way,
                 DrawingTurns::Turn& turn, std::ostream& out, std::ostream& err) {
  ClassicDrawing drawing = DrawClassicPicture(input, options, way, err);
  turn.Lend([&drawing] { drawing.written.Complete(); });
  if (!drawing.check) return true;
  out << ForTerminal(DescribeDepthCheck(drawing.checked, *drawing.check)) << '\n';
  return drawing.check->ShapeShows();
}

// False when --verify finds that the shape will not show. The field is drawn from; checked is
// the field at the picture's size, as drawn, and the one --save-depth writes.
bool DrawLinked(const DepthField& field, const DepthField& checked, const PictureSize& size,
                const PlannedInput& input, const BatchOptions& options,
                const LinkedSettings& linked, std::ostream& out) {
  if (!input.depth_output.empty()) WriteDepthFieldPng(checked, input.depth_output);
  const LinkedPicture picture = RenderLinkedPicture(field, size, linked, options.settings);
  WriteLinkedPicture(picture, input.output, linked.dpi);
  if (linked.tileable) out << ForTerminal(DescribeTileable(input.name, linked)) << '\n';
  if (!options.verify) return true;
  // The guide band above the picture is no part of it.
  const DepthCheck check =
      CheckLinkedStereogram(ColoursOfLinkedPicture(picture, picture.height_px - size.height_px),
                            checked, linked.geometry);
  out << ForTerminal(DescribeLinkedCheck(input.name, check)) << '\n';
  return check.ShapeShows();
}

bool DrawLinkedInput(const PlannedInput& input, const BatchOptions& options,
                     const LinkedSettings& linked, DrawingTurns::Turn& turn, std::ostream& out) {
  if (input.way == DrawingWay::LinkedWhileRead) {
    PendingReplacement written =
        StartLinkedPngMapFile(input.name, linked, options.settings, input.output);
    turn.Lend([&written] { written.Complete(); });
    return true;
  }
  // The map is scaled as it is read to the size it is drawn at (oversampled) and, to be checked,
  // to the picture's; a picture that cannot be drawn is refused before the map's rows are read.
  PictureSize size;
  LinkedSettings drawn;
  const int factor = linked.oversampling;
  const std::vector<DepthField> fields = LoadScaledDepthFields(
      input.name, input.kind,
      [&](const PictureSize& own) {
        size = linked.size.value_or(own);
        drawn = TileableSettings(linked, size.width_px);
        CheckLinkedPictureSize(size, drawn);
        std::vector<PictureSize> sizes{{size.width_px * factor, size.height_px}};
        if ((options.verify || !input.depth_output.empty()) && factor != 1) sizes.push_back(size);
        return sizes;
      },
      options.model);
  return DrawLinked(fields.front(), fields.back(), size, input, options, drawn, out);
}

bool DrawHiddenText(const PlannedInput& input, const BatchOptions& options,
                    const LinkedSettings& settings, std::ostream& out) {
  const PictureSize size =
      settings.size.value_or(PictureSize{kDefaultLinkedWidthPx, kDefaultLinkedHeightPx});
  const LinkedSettings linked = TileableSettings(settings, size.width_px);
  const DepthField field =
      HiddenTextDepth(*options.hidden_text, size, linked.geometry.FarSeparation());
  return DrawLinked(field, field, size, input, options, linked, out);
}

// The part of the texture the pictures use: the window of the largest picture's size, less as
// much as its pixels are magnified.
PictureSize TextureWindowOf(const BatchPlan& plan) {
  const PictureSize fallback{kDefaultLinkedWidthPx, kDefaultLinkedHeightPx};
  PictureSize window = plan.options.linked.size.value_or(fallback);
  if (!plan.options.linked.size && !plan.options.hidden_text) {
    window = {0, 0};
    for (const PlannedInput& input : plan.inputs) {
      const PictureSize own = OwnPictureSizeOf(input.name, input.kind);
      window = {std::max(window.width_px, own.width_px), std::max(window.height_px, own.height_px)};
    }
  }
  return TextureWindow(window, plan.options.linked.magnification);
}

// False when --verify finds that the shape will not show.
bool DrawInput(const PlannedInput& input, const BatchOptions& options, const LinkedSettings& linked,
               const ClassicWay& way, DrawingTurns::Turn& turn, std::ostream& out,
               std::ostream& err) {
  switch (input.way) {
    case DrawingWay::Classic:
      return DrawClassic(input, options, way, turn, out, err);
    case DrawingWay::Linked:
    case DrawingWay::LinkedWhileRead:
      return DrawLinkedInput(input, options, linked, turn, out);
    case DrawingWay::HiddenText:
      break;
  }
  return DrawHiddenText(input, options, linked, out);
}

int RunRender(const BatchPlan& plan, std::ostream& out, std::ostream& err) {
  const BatchOptions& options = plan.options;
  LinkedSettings linked = options.linked;
  if (options.texture) {
    try {
      linked.texture = ReadTexture(*options.texture, TextureWindowOf(plan));
    } catch (const InputError& failure) {
      Report(err, options.texture->string() + ": " + failure.what());
      return kExitSomeFailed;
    } catch (const std::bad_alloc&) {
      Report(err, options.texture->string() + ": " + kOutOfMemory);
      return kExitSomeFailed;
    }
  }
  if (options.settings.palette_file) {
    try {
      CheckPaletteFile(*options.settings.palette_file);
    } catch (const InputError& failure) {
      Report(err, options.settings.palette_file->string() + ": " + failure.what());
      return kExitSomeFailed;
    }
  }
  for (const auto& [makes, folder] : {std::pair{plan.makes_folder, options.output},
                                      std::pair{plan.makes_depth_folder, options.save_depth}}) {
    std::error_code error;
    if (makes) fs::create_directories(folder, error);
    if (error) {
      Report(err, "cannot make the folder " + folder + ": " + error.message());
      return kExitSomeFailed;
    }
  }
  const std::vector<PlannedInput>& inputs = plan.inputs;
  const std::size_t count = inputs.size();
  // Each input is drawn on its own, whatever its method, into its own messages; the messages
  // are printed in the inputs' order.
  struct InputOutcome {
    std::string err_text;
    std::string out_text;
    bool failed = false;
    bool shape_hidden = false;
    bool not_started = false;  // the results could no longer be written
  };
  const unsigned jobs = options.jobs ? options.jobs : UsableCores();
  DrawingTurns turns(jobs);
  // The pattern is seeded from the clock alone: with the clock standing, every input has the
  // same. An input drawn alone has a second core to itself; in a batch the cores draw inputs.
  SharedPattern shared_pattern;
  const bool alone = count == 1;
  const ClassicWay way{options.settings.clock_hundredths && !alone ? &shared_pattern : nullptr,
                       alone ? std::min(2u, UsableCores()) : 1u};
  // Once standard output cannot be written, no further input is started; those in hand are
  // finished (or fail and leave nothing), and the batch ends with one line on what happened.
  std::atomic<bool> results_lost{false};
  std::string results_failure;
  std::size_t not_started = 0;
  const auto draw = [&](std::size_t i) {
    DrawingTurns::Turn turn(turns);
    const PlannedInput& planned = inputs[i];
    const std::string& input = planned.name;
    InputOutcome outcome;
    if (results_lost) {
      outcome.not_started = true;
      return outcome;
    }
    std::ostringstream err_text, out_text;
    if (count > 1 && !options.quiet)
      err_text << '[' << i + 1 << '/' << count << "] " << ForTerminal(input) << " -> "
               << ForTerminal(planned.output.string()) << '\n';
    try {
      outcome.shape_hidden = !DrawInput(planned, options, linked, way, turn, out_text, err_text);
    } catch (const DeviceError& failure) {
      Report(err_text, input + ": device error " + std::to_string(failure.number()));
      outcome.failed = true;
    } catch (const std::runtime_error& failure) {
      // InputError says what is wrong with the input, WriteFramePng what kept the picture.
      Report(err_text, input + ": " + failure.what());
      outcome.failed = true;
    } catch (const std::bad_alloc&) {
      // What this input needed; the memory is given back as it unwinds, for the others.
      Report(err_text, input + ": " + kOutOfMemory);
      outcome.failed = true;
    }
    outcome.err_text = err_text.str();
    outcome.out_text = out_text.str();
    return outcome;
  };
  int failures = 0;
  int hidden_shapes = 0;
  ProgressBar bar(stderr, static_cast<int>(count),
                  !options.quiet && count >= kProgressBarInputs && WantsProgressBar(stderr));
  const auto take = [&](std::size_t i, InputOutcome&& outcome) {
    if (outcome.not_started) {
      ++not_started;
      return;
    }
    bar.Clear();
    err << outcome.err_text << std::flush;
    bar.Update(static_cast<int>(i + 1));
    if (!results_lost) {
      results_failure = WriteResults(out, outcome.out_text);
      results_lost = !results_failure.empty();
    }
    failures += outcome.failed ? 1 : 0;
    hidden_shapes += outcome.shape_hidden ? 1 : 0;
  };
  // Twice as many threads as turns: while one waits on the disk, another draws in its turn.
  RunInOrder<InputOutcome>(count, ThreadsWithinOpenFiles(kThreadsPerTurn * jobs), draw, take);
  if (results_lost) {
    Report(err, "cannot write the results to standard output: " + results_failure + "; " +
                    std::to_string(not_started) + " of " + std::to_string(count) +
                    " inputs not drawn");
    return kExitSomeFailed;
  }
  if (failures) return kExitSomeFailed;
  return hidden_shapes ? kExitShapeHidden : kExitAllMade;
}

// The colours of a linked picture's file, without the guides' band above the stereogram proper
// when it was drawn with guides. Throws InputError.
ColourGrid ReadLinkedStereogram(const std::string& path, bool guides) {
  ColourGrid stereogram = ReadStereogramColours(path);
  const int band = guides ? kGuideBandHeightPx : 0;
  if (stereogram.height_px <= band)
    throw InputError("the picture is no taller than the guides' band");
  stereogram.values.erase(
      stereogram.values.begin(),
      stereogram.values.begin() + static_cast<std::ptrdiff_t>(stereogram.Index(0, band)));
  stereogram.height_px -= band;
  return stereogram;
}

// A depth input scaled to a linked stereogram's size, as the drawing scales it. Throws
// InputError.
DepthField FieldFor(const ColourGrid& stereogram, const PlannedInput& input,
                    const BatchOptions& options) {
  const PictureSize size{stereogram.width_px, stereogram.height_px};
  const auto sizes = [&size](const PictureSize&) { return std::vector<PictureSize>{size}; };
  return std::move(LoadScaledDepthFields(input.name, input.kind, sizes, options.model).front());
}

// A linked stereogram against a depth input. Throws InputError.
DepthCheck CheckLinkedAgainst(const ColourGrid& stereogram, const PlannedInput& input,
                              const BatchOptions& options) {
  return CheckLinkedStereogram(stereogram, FieldFor(stereogram, input, options), options.geometry);
}

// An animation, or stereo views, drawn into its one file.
int RunMotion(const BatchPlan& plan, std::ostream& err) {
  const BatchOptions& options = plan.options;
  const MotionOptions& motion = options.motion;
  try {
    if (motion.kind == MotionKind::Stereo) {
      WriteStereoViews(options.depth_inputs.front(), motion.picture, motion.stereo,
                       options.geometry, options.geometry.cross_eyed(), motion.sink,
                       plan.motion_output);
      return kExitAllMade;
    }
    const bool turn = motion.kind == MotionKind::Turn;
    DrawAnimationOf({options.depth_inputs, turn ? std::optional(motion.turn_deg) : std::nullopt,
                     motion.frames, options.model.view, options.texture},
                    {options.linked, options.settings, motion.sink, motion.fresh_dots,
                     !options.quiet, 0},
                    plan.motion_output);
    return kExitAllMade;
  } catch (const std::runtime_error& failure) {
    Report(err, failure.what());
  } catch (const std::bad_alloc&) {
    Report(err, kOutOfMemory);
  }
  return kExitSomeFailed;
}

// A linked stereogram against the depth input it was drawn from.
int RunLinkedCheck(const BatchPlan& plan, std::ostream& out, std::ostream& err) {
  const BatchOptions& options = plan.options;
  const std::string& depth = plan.inputs.front().name;
  std::string reading = options.stereogram;  // the file a failure is told of
  try {
    // A picture drawn with guides has their band above the stereogram proper.
    const ColourGrid stereogram = ReadLinkedStereogram(options.stereogram, options.linked.guides);
    reading = depth;
    const DepthCheck check = CheckLinkedAgainst(stereogram, plan.inputs.front(), options);
    out << ForTerminal(DescribeLinkedCheck(options.stereogram + " against " + depth, check))
        << '\n';
    return check.ShapeShows() ? kExitAllMade : kExitSomeFailed;
  } catch (const InputError& failure) {
    Report(err, reading + ": " + failure.what());
    return kExitSomeFailed;
  }
}

// For a picture that failed the classic check: the advice to check it as a linked picture when
// the linked check, at the geometry given and with or without guides, passes; otherwise nothing.
// Only advice: a picture or a depth input that this check cannot read gives none.
std::string LinkedPictureAdvice(const BatchPlan& plan) {
  for (const bool guides : {false, true}) {
    try {
      const ColourGrid stereogram = ReadLinkedStereogram(plan.options.stereogram, guides);
      if (LinkedShapeShows(stereogram, FieldFor(stereogram, plan.inputs.front(), plan.options),
                           plan.options.geometry))
        return DescribeLooksLinked(guides);
    } catch (const std::exception&) {
      // Not readable as a linked picture with this band, or its depth input not at all: the
      // classic check's own line says what failed.
    }
  }
  return {};
}

int RunCheck(const BatchPlan& plan, std::ostream& out, std::ostream& err) {
  if (plan.inputs.front().way != DrawingWay::Classic) return RunLinkedCheck(plan, out, err);
  const BatchOptions& options = plan.options;
  const std::string& depth = plan.inputs.front().name;
  std::vector<std::uint8_t> pixels;
  try {
    pixels = ReadStereogramPng(options.stereogram);
  } catch (const InputError& failure) {
    Report(err, options.stereogram + ": " + failure.what() + LinkedPictureAdvice(plan));
    return kExitSomeFailed;
  }
  DepthPlanes planes;
  try {
    planes = LoadDepthInput(depth, plan.inputs.front().kind);
  } catch (const InputError& failure) {
    Report(err, depth + ": " + failure.what());
    return kExitSomeFailed;
  }
  const Frame frame{kStereogramWidthPx, kStereogramHeightPx, pixels, {}};
  const DepthCheck check = CheckStereogram(frame, planes, RenderMode::FullScreen);
  const std::string advice = check.ShapeShows() ? std::string() : LinkedPictureAdvice(plan);
  out << ForTerminal(DescribeDepthCheck(options.stereogram + " against " + depth, check) + advice)
      << '\n';
  return check.ShapeShows() ? kExitAllMade : kExitSomeFailed;
}

int RunReveal(const BatchPlan& plan, std::ostream& out, std::ostream& err) {
  const BatchOptions& options = plan.options;
  const fs::path& output = plan.reveal_output;
  try {
    const ColourGrid stereogram = ReadStereogramColours(options.stereogram);
    // A picture of the classic drawing is told by its own separations, as without the finder.
    RevealedDepth revealed = RevealDepth(stereogram, options.geometry);
    const bool finds = options.finds_geometry && !revealed.classic;
    const std::optional<FoundGeometry> found = finds ? FindGeometry(stereogram) : std::nullopt;
    if (found) revealed = RevealDepth(stereogram, found->geometry);
    if (plan.makes_folder) fs::create_directories(options.output);
    WriteGreyPng(revealed.width_px, revealed.height_px, revealed.levels, output);
    out << ForTerminal(DescribeReveal(options.stereogram, output.string(), revealed) +
                       (finds ? DescribeFoundGeometry(found) : ""))
        << '\n';
    return kExitAllMade;
  } catch (const InputError& failure) {
    Report(err, options.stereogram + ": " + failure.what());
  } catch (const std::runtime_error& failure) {
    // WriteGreyPng and the folder say what kept the picture.
    Report(err, failure.what());
  }
  return kExitSomeFailed;
}

// The status of a run that printed one result, or a failure when the result could not be
// written.
int WithResultsWritten(int status, std::ostream& out, std::ostream& err) {
  const std::string failure = WriteResults(out, "");
  if (failure.empty()) return status;
  Report(err, "cannot write the results to standard output: " + failure);
  return kExitSomeFailed;
}

}  // namespace

int RunBatch(std::span<const std::string> arguments, std::ostream& out, std::ostream& err) {
  BatchPlan plan;
  try {
    BatchOptions options = ParseBatchArguments(arguments);
    TakeMissingInputsFromSamples(options.depth_inputs, ".", InstalledSamplesFolder(), err);
    plan = PlanBatch(std::move(options));
  } catch (const UsageError& failure) {
    Report(err, std::string(failure.what()) + " (see --help)");
    return kExitBadArguments;
  }
  switch (plan.options.action) {
    case BatchAction::Help:
      out << BatchHelpText();
      return kExitAllMade;
    case BatchAction::Version:
      PrintVersion(out, "dotveil-render");
      return kExitAllMade;
    case BatchAction::Check:
      return WithResultsWritten(RunCheck(plan, out, err), out, err);
    case BatchAction::Reveal:
      return WithResultsWritten(RunReveal(plan, out, err), out, err);
    case BatchAction::Render:
      break;
  }
  if (plan.options.motion.kind != MotionKind::None) return RunMotion(plan, err);
  return RunRender(plan, out, err);
}

}  // namespace dotveil
