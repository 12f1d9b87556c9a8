// Running dotveil-render: outputs worked out and checked before anything is drawn, then each
// input drawn, written and, when asked, checked; a failing input is reported and the rest go on.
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

#include "hosts/batch/batch_options.h"
#include "hosts/batch/batch_render.h"
#include "hosts/batch/depth_check.h"
#include "hosts/batch/depth_field_input.h"
#include "hosts/batch/depth_input.h"
#include "hosts/batch/depth_reveal.h"
#include "hosts/batch/drawing_turns.h"
#include "hosts/batch/hidden_text.h"
#include "hosts/batch/input_error.h"
#include "hosts/batch/file_identity.h"
#include "hosts/batch/installed_samples.h"
#include "hosts/batch/open_files.h"
#include "hosts/batch/ordered_jobs.h"
#include "sirds/row_bands.h"
#include "hosts/batch/linked_check.h"
#include "hosts/batch/linked_output.h"
#include "hosts/batch/linked_render.h"
#include "hosts/batch/linked_render_stream.h"
#include "hosts/batch/palette_file_input.h"
#include "hosts/batch/pcx_layout.h"
#include "hosts/batch/stereogram_colours.h"
#include "hosts/batch/stereogram_input.h"
#include "hosts/batch/texture_input.h"
#include "hosts/common/frame_png.h"
#include "hosts/common/program_version.h"
#include "hosts/common/terminal_text.h"

namespace dotveil {

namespace {

namespace fs = std::filesystem;

constexpr const char* kProgramName = "dotveil-render";
constexpr const char* kOutputExtension = ".png";
constexpr unsigned kThreadsPerTurn = 2;
constexpr const char* kOutOfMemory = "out of memory";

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

// False when --verify finds that the shape will not show.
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
ClassicDrawing DrawClassicPicture(const std::string& input, const fs::path& output,
                                  const BatchOptions& options, const ClassicWay& way,
                                  std::ostream& err) {
  StereogramScreen screen(options.settings);
  const auto build_pattern = [&screen, &way] {
    way.shared ? screen.BuildPattern(*way.shared) : screen.BuildPattern();
  };
  // A PCX picture's layout is read from the one descriptor its pixels are read from.
  std::optional<std::optional<PcxLayout>> pcx_layout;
  if (KindOfDepthInput(input) == DepthInputKind::PcxPicture) pcx_layout.emplace();
  std::optional<PcxLayout>* const layout_out = pcx_layout ? &*pcx_layout : nullptr;
  const auto load_with_pattern = [&] {
    if (way.threads == 1) {
      build_pattern();
      return LoadDepthInput(input, layout_out);
    }
    // The pattern does not depend on the depth: it is built on a thread of its own meanwhile.
    std::future<void> pattern = std::async(std::launch::async, build_pattern);
    DepthPlanes loaded = LoadDepthInput(input, layout_out);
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
  drawing.written = StartFramePng(screen.picture(), output);
  if (options.verify)
    drawing.check = CheckStereogram(screen.picture(), planes, options.settings.mode);
  return drawing;
}

// False when --verify finds that the shape will not show. The check is told once the picture
// is on disk under its name.
bool DrawClassic(const std::string& input, const fs::path& output, const BatchOptions& options,
                 const ClassicWay& way, DrawingTurns::Turn& turn, std::ostream& out,
                 std::ostream& err) {
  ClassicDrawing drawing = DrawClassicPicture(input, output, options, way, err);
  turn.Lend([&drawing] { drawing.written.Complete(); });
  if (!drawing.check) return true;
  out << ForTerminal(DescribeDepthCheck(drawing.checked, *drawing.check)) << '\n';
  return drawing.check->ShapeShows();
}

// False when --verify finds that the shape will not show. The field is drawn from; checked is
// the field at the picture's size, as drawn.
bool DrawLinked(const DepthField& field, const DepthField& checked, const PictureSize& size,
                const fs::path& output, const BatchOptions& options, const LinkedSettings& linked,
                const std::string& input, std::ostream& out) {
  const LinkedPicture picture = RenderLinkedPicture(field, size, linked, options.settings);
  WriteLinkedPicture(picture, output);
  if (!options.verify) return true;
  // The guide band above the picture is no part of it.
  const DepthCheck check =
      CheckLinkedStereogram(ColoursOfLinkedPicture(picture, picture.height_px - size.height_px),
                            checked, linked.geometry);
  out << ForTerminal(DescribeLinkedCheck(input, check)) << '\n';
  return check.ShapeShows();
}

bool DrawLinkedInput(const std::string& input, const fs::path& output,
                     const BatchOptions& options, const LinkedSettings& linked,
                     DrawingTurns::Turn& turn, std::ostream& out) {
  if (!options.verify && KindOfDepthInput(input) == DepthInputKind::PngDepthMap &&
      DrawnWhileRead(linked)) {
    PendingReplacement written = StartLinkedPngMapFile(input, linked, options.settings, output);
    turn.Lend([&written] { written.Complete(); });
    return true;
  }
  // The map is scaled as it is read to the size it is drawn at (oversampled) and, to be checked,
  // to the picture's; a picture that cannot be drawn is refused before the map's rows are read.
  PictureSize size;
  const int factor = linked.oversampling;
  const std::vector<DepthField> fields =
      LoadScaledDepthFields(input, [&](const PictureSize& own) {
        size = linked.size.value_or(own);
        CheckLinkedPictureSize(size, linked);
        std::vector<PictureSize> sizes{{size.width_px * factor, size.height_px}};
        if (options.verify && factor != 1) sizes.push_back(size);
        return sizes;
      });
  return DrawLinked(fields.front(), fields.back(), size, output, options, linked, input, out);
}

bool DrawHiddenText(const fs::path& output, const BatchOptions& options,
                    const LinkedSettings& linked, std::ostream& out) {
  const PictureSize size =
      linked.size.value_or(PictureSize{kDefaultLinkedWidthPx, kDefaultLinkedHeightPx});
  const DepthField field =
      HiddenTextDepth(*options.hidden_text, size, linked.geometry.FarSeparation());
  return DrawLinked(field, field, size, output, options, linked, "--text", out);
}

// The part of the texture the pictures use: the window of the largest picture's size.
PictureSize TextureWindowOf(const BatchOptions& options) {
  const PictureSize fallback{kDefaultLinkedWidthPx, kDefaultLinkedHeightPx};
  if (options.linked.size) return *options.linked.size;
  if (options.hidden_text) return fallback;
  PictureSize window{0, 0};
  for (const std::string& input : options.depth_inputs) {
    const PictureSize own = OwnPictureSizeOf(input);
    window = {std::max(window.width_px, own.width_px), std::max(window.height_px, own.height_px)};
  }
  return window;
}

int RunRender(const BatchOptions& options, const std::vector<fs::path>& outputs, std::ostream& out,
              std::ostream& err) {
  LinkedSettings linked = options.linked;
  if (options.texture) {
    try {
      linked.texture = ReadTexture(*options.texture, TextureWindowOf(options));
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
  if (NamesFolder(options.output)) {
    std::error_code error;
    fs::create_directories(options.output, error);
    if (error) {
      Report(err, "cannot make the folder " + options.output + ": " + error.message());
      return kExitSomeFailed;
    }
  }
  // The hidden text is drawn as the one input, named by its option.
  const std::vector<std::string> inputs =
      options.hidden_text ? std::vector<std::string>{"--text"} : options.depth_inputs;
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
    const std::string& input = inputs[i];
    InputOutcome outcome;
    if (results_lost) {
      outcome.not_started = true;
      return outcome;
    }
    std::ostringstream err_text, out_text;
    if (count > 1)
      err_text << '[' << i + 1 << '/' << count << "] " << ForTerminal(input) << " -> "
               << ForTerminal(outputs[i].string()) << '\n';
    try {
      outcome.shape_hidden =
          !(options.hidden_text ? DrawHiddenText(outputs[i], options, linked, out_text)
            : options.method == DrawingMethod::Sirds
                ? DrawLinkedInput(input, outputs[i], options, linked, turn, out_text)
                : DrawClassic(input, outputs[i], options, way, turn, out_text, err_text));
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
  const auto take = [&](std::size_t, InputOutcome&& outcome) {
    if (outcome.not_started) {
      ++not_started;
      return;
    }
    err << outcome.err_text << std::flush;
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

// A linked stereogram against the depth input it was drawn from, the depth scaled to the
// stereogram's size as the drawing scales it.
int RunLinkedCheck(const BatchOptions& options, std::ostream& out, std::ostream& err) {
  const std::string& depth = options.depth_inputs.front();
  std::string reading = options.stereogram;  // the file a failure is told of
  try {
    ColourGrid stereogram = ReadStereogramColours(options.stereogram);
    // A picture drawn with guides has their band above the stereogram proper.
    const int band = options.linked.guides ? kGuideBandHeightPx : 0;
    if (stereogram.height_px <= band)
      throw InputError("the picture is no taller than the guides' band");
    stereogram.values.erase(stereogram.values.begin(),
                            stereogram.values.begin() +
                                static_cast<std::ptrdiff_t>(stereogram.Index(0, band)));
    stereogram.height_px -= band;
    reading = depth;
    const PictureSize size{stereogram.width_px, stereogram.height_px};
    const DepthField field =
        std::move(LoadScaledDepthFields(depth, [&size](const PictureSize&) {
                    return std::vector<PictureSize>{size};
                  }).front());
    const DepthCheck check = CheckLinkedStereogram(stereogram, field, options.geometry);
    out << ForTerminal(DescribeLinkedCheck(options.stereogram + " against " + depth, check))
        << '\n';
    return check.ShapeShows() ? kExitAllMade : kExitSomeFailed;
  } catch (const InputError& failure) {
    Report(err, reading + ": " + failure.what());
    return kExitSomeFailed;
  }
}

int RunCheck(const BatchOptions& options, std::ostream& out, std::ostream& err) {
  if (options.method == DrawingMethod::Sirds) return RunLinkedCheck(options, out, err);
  const std::string& depth = options.depth_inputs.front();
  std::vector<std::uint8_t> pixels;
  try {
    pixels = ReadStereogramPng(options.stereogram);
  } catch (const InputError& failure) {
    Report(err, options.stereogram + ": " + failure.what());
    return kExitSomeFailed;
  }
  DepthPlanes planes;
  try {
    planes = LoadDepthInput(depth);
  } catch (const InputError& failure) {
    Report(err, depth + ": " + failure.what());
    return kExitSomeFailed;
  }
  const Frame frame{kStereogramWidthPx, kStereogramHeightPx, pixels, {}};
  const DepthCheck check = CheckStereogram(frame, planes, RenderMode::FullScreen);
  out << ForTerminal(DescribeDepthCheck(options.stereogram + " against " + depth, check)) << '\n';
  return check.ShapeShows() ? kExitAllMade : kExitSomeFailed;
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

int RunReveal(const BatchOptions& options, const fs::path& output, std::ostream& out,
              std::ostream& err) {
  try {
    const ColourGrid stereogram = ReadStereogramColours(options.stereogram);
    const RevealedDepth revealed = RevealDepth(stereogram, options.geometry);
    if (NamesFolder(options.output)) fs::create_directories(options.output);
    WriteGreyPng(revealed.width_px, revealed.height_px, revealed.levels, output);
    out << DescribeReveal(options.stereogram, output.string(), revealed) << '\n';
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
  BatchOptions options;
  std::vector<fs::path> outputs;
  try {
    options = ParseBatchArguments(arguments);
    TakeMissingInputsFromSamples(options.depth_inputs, ".", InstalledSamplesFolder(), err);
    if (options.action == BatchAction::Render) outputs = OutputsOf(options);
    if (options.action == BatchAction::Reveal) outputs = {RevealOutputOf(options)};
  } catch (const UsageError& failure) {
    Report(err, std::string(failure.what()) + " (see --help)");
    return kExitBadArguments;
  }
  switch (options.action) {
    case BatchAction::Help:
      out << BatchHelpText();
      return kExitAllMade;
    case BatchAction::Version:
      PrintVersion(out, "dotveil-render");
      return kExitAllMade;
    case BatchAction::Check:
      return WithResultsWritten(RunCheck(options, out, err), out, err);
    case BatchAction::Reveal:
      return WithResultsWritten(RunReveal(options, outputs.front(), out, err), out, err);
    case BatchAction::Render:
      break;
  }

  return RunRender(options, outputs, out, err);
}

}  // namespace dotveil
