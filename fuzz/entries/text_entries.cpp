// Text that reaches the program: a descriptor file read as the loader and the chooser read it,
// any text split into fields and lines, and keys typed at a prompt.
#include <algorithm>
#include <array>
#include <vector>

#include "depth/data_set_files.h"
#include "device/field_reader.h"
#include "fuzz_session.h"

namespace dotveil::fuzz {

namespace {

constexpr const char* kDescriptorName = "FUZZ.RDS";
constexpr const char* kUntouched = "(untouched)";
constexpr int kChannel = 1;

bool HoldsLineEnd(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos;
}

// The lines of the text as the rules cut them: at CR, CR LF or a lone LF.
std::vector<std::string> LinesOf(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find_first_of("\r\n", at), text.size());
    lines.emplace_back(text.substr(at, end - at));
    at = end;
    if (at < text.size()) at += text.compare(at, 2, "\r\n") == 0 ? 2 : 1;
  }
  return lines;
}

std::string_view AsText(Bytes input) {
  return {reinterpret_cast<const char*>(input.data()), input.size()};
}

}  // namespace

Outcome RunDescriptor(Bytes input) {
  FuzzSession session("descriptor");
  session.WriteFile(kDescriptorName, input);
  Device& device = session.device();
  Outcome outcome;
  DataSet set;
  set.description = kUntouched;
  set.plane_names.fill(kUntouched);
  std::string description;
  try {
    ReadDataSetDescriptor(device, kDescriptorName, set);
    description = ReadDataSetDescription(device, kDescriptorName);
    // The listing's way of reading: field by field to the end of the file.
    device.OpenFile(kChannel, kDescriptorName, FileMode::ForInput);
    session.state().end_of_file = 0;
    for (std::size_t fields = 0; session.state().end_of_file == 0; ++fields) {
      const std::optional<std::string> field = device.ReadField(kChannel);
      if (field) outcome.checksum = Fold(outcome.checksum, *field);
      if (fields > input.size()) {
        outcome.broken = "more fields than the file has bytes";
        break;
      }
    }
    device.CloseFile(kChannel);
  } catch (const DeviceError& error) {
    outcome.error = error.number();
    return outcome;
  }
  // The values are the file's first five lines; those it does not have keep their values.
  const std::vector<std::string> lines = LinesOf(AsText(input));
  const std::array<const std::string*, 5> values = {&set.description, &set.plane_names[0],
                                                    &set.plane_names[1], &set.plane_names[2],
                                                    &set.plane_names[3]};
  for (std::size_t k = 0; k < values.size(); ++k) {
    const std::string& due = k < lines.size() ? lines[k] : std::string(kUntouched);
    if (*values[k] != due) outcome.broken = "value " + std::to_string(k + 1) + " is not its line";
    outcome.checksum = Fold(outcome.checksum, *values[k]);
  }
  if (description != (lines.empty() ? std::string() : lines[0]))
    outcome.broken = "the description is not the first line";
  return outcome;
}

Outcome RunFieldReader(Bytes input) {
  const std::string_view text = AsText(input);
  Outcome outcome;
  outcome.checksum = kFoldStart;
  FieldReader fields(text);
  for (;;) {
    const std::size_t before = fields.position();
    const std::optional<Field> field = fields.Next();
    if (!field) {
      if (text.find_first_not_of(' ', before) != std::string_view::npos)
        outcome.broken = "the fields ended before the text did";
      break;
    }
    if (fields.position() <= before) {
      outcome.broken = "a field was read without moving on";
      break;
    }
    const bool quoted = text[text.find_first_not_of(' ', before)] == '"';
    if (quoted ? field->text.find('"') != std::string::npos
               : (field->text.find(',') != std::string::npos || HoldsLineEnd(field->text) ||
                  (!field->text.empty() && field->text.front() == ' '))) {
      outcome.broken = "a field holds what ends a field";
      break;
    }
    if (field->ended_by_comma && text[fields.position() - 1] != ',') {
      outcome.broken = "a field said to end at a comma ends elsewhere";
      break;
    }
    outcome.checksum = Fold(outcome.checksum, field->text);
  }
  FieldReader lines(text);
  std::size_t line_count = 0;
  while (const std::optional<std::string> line = lines.NextLine()) {
    if (HoldsLineEnd(*line)) outcome.broken = "a line holds a line end";
    outcome.checksum = Fold(outcome.checksum, *line);
    ++line_count;
  }
  if (line_count != LinesOf(text).size()) outcome.broken = "the text has another number of lines";
  return outcome;
}

// The bytes typed at the prompt, a byte 0 taking the next byte as its scan character, first on
// the text screen and then on the 640 x 480 screen, one line after the other until the keys
// are used up.
Outcome RunKeyboardLine(Bytes input) {
  Outcome outcome;
  outcome.checksum = kFoldStart;
  for (ScreenMode mode : {ScreenMode::Text80x25, ScreenMode::Graphics640x480}) {
    FuzzSession session("keyboard_line");
    Device& device = session.device();
    device.SetScreenMode(mode);
    for (std::size_t k = 0; k < input.size(); ++k) {
      if (input[k] == 0 && k + 1 < input.size())
        session.host().QueueKey(ScanKey(static_cast<char>(input[++k])));
      else
        session.host().QueueKey(CharKey(static_cast<char>(input[k])));
    }
    try {
      for (;;) {
        const std::string line = device.ReadKeyboardLine("Name", true);
        if (line.size() > Device::kMaxTypedLine)
          outcome.broken = "a typed line is longer than a line may be";
        if (std::any_of(line.begin(), line.end(),
                        [](char c) { return static_cast<unsigned char>(c) < ' '; }))
          outcome.broken = "a typed line holds a control character";
        outcome.checksum = Fold(outcome.checksum, line);
      }
    } catch (const KeysUsedUp&) {
    } catch (const DeviceError& error) {
      outcome.error = error.number();
    }
    outcome.checksum = FoldScreen(outcome.checksum, device.screen());
  }
  return outcome;
}

}  // namespace dotveil::fuzz
