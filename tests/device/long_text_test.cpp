// Long fields and lines of a text file, read through the window that holds only the front of the
// file: each comes whole, with its own end, wherever in the file it starts, up to the window's
// lookahead in length.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "device/file_system.h"
#include "support/temp_folder.h"

namespace dotveil {
namespace {

using testing::TempFolder;

constexpr std::size_t kKiB = 1024;
constexpr std::size_t kMiB = 1024 * kKiB;

enum class Form { Line, Field, QuotedField };

struct LongTextCase {
  const char* name;
  Form form;
};

void PrintTo(const LongTextCase& c, std::ostream* os) { *os << c.name; }

class LongTextTest : public ::testing::TestWithParam<LongTextCase> {};

// The long text as the file holds it, with what ends it.
std::string Written(Form form, const std::string& text) {
  switch (form) {
    case Form::Line:
      return text + "\r\n";
    case Form::Field:
      return text + ",";
    case Form::QuotedField:
      return "\"" + text + "\"\r\n";
  }
  return text;
}

std::optional<std::string> ReadOne(FileSystem& files, Form form) {
  return form == Form::Line ? files.ReadLine(1) : files.ReadField(1);
}

TEST_P(LongTextTest, ComesWholeWhereverItStarts) {
  const Form form = GetParam().form;
  // Lengths from far below the lookahead to the lookahead itself; leads that put the long text at
  // the window's front, and where the window's end falls just before, on or just past its end.
  for (const std::size_t length : {64 * kKiB, 500 * kKiB, kMiB - 1, kMiB}) {
    for (const std::size_t lead : {std::size_t{0}, 3 * kKiB, kMiB - 2, kMiB - 1, kMiB, kMiB + 1}) {
      TempFolder folder;
      const std::string lead_line = lead == 0 ? "" : std::string(lead - 2, 'a') + "\r\n";
      const std::string text(length, 'x');
      folder.Write("long.txt", lead_line + Written(form, text) + "next\r\n");
      FileSystem files(folder.path());
      files.OpenFile(1, "long.txt", FileMode::ForInput);
      if (lead != 0) {
        ASSERT_EQ(ReadOne(files, form), lead_line.substr(0, lead - 2));
      }
      const std::optional<std::string> read = ReadOne(files, form);
      ASSERT_TRUE(read.has_value()) << length << " after " << lead;
      EXPECT_EQ(read->size(), length) << "after " << lead;
      EXPECT_EQ(*read, text) << length << " after " << lead;
      EXPECT_EQ(ReadOne(files, form), "next") << length << " after " << lead;
      EXPECT_EQ(ReadOne(files, form), std::nullopt) << length << " after " << lead;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, LongTextTest,
                         ::testing::Values(LongTextCase{"line", Form::Line},
                                           LongTextCase{"field", Form::Field},
                                           LongTextCase{"quoted_field", Form::QuotedField}),
                         [](const ::testing::TestParamInfo<LongTextCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

}  // namespace
}  // namespace dotveil
