// dotveil-render's table of options against its parser and its --help: every name of the table is
// read as the table declares it, and --help lists every row within the help's width.
#include <gtest/gtest.h>

#include <sstream>

#include "hosts/batch/batch_option_table.h"
#include "hosts/batch/batch_options.h"

namespace dotveil::testing {
namespace {

// The message the parser gives for the arguments; empty when it takes them.
std::string UsageMessageOf(std::vector<std::string> arguments) {
  try {
    ParseBatchArguments(arguments);
  } catch (const UsageError& error) {
    return error.what();
  }
  return "";
}

std::vector<std::string> NamesOf(const BatchOption& option) {
  std::vector<std::string> names;
  std::istringstream words(option.names);
  for (std::string name; words >> name;) {
    if (name.back() == ',') name.pop_back();
    names.push_back(name);
  }
  return names;
}

TEST(OptionTableTest, EveryNameIsReadAsTheTableDeclaresIt) {
  for (const BatchOption& option : BatchOptionTable()) {
    for (const std::string& name : NamesOf(option)) {
      SCOPED_TRACE(name);
      EXPECT_EQ(FindBatchOption(name), &option);
      if (option.TakesValue()) {
        // A value option without its value is refused with what the table says it wants.
        const std::string missing = name + " needs a value: " + option.wants;
        EXPECT_EQ(UsageMessageOf({"x.png", name}), missing);
        if (name.starts_with("--")) {
          EXPECT_EQ(UsageMessageOf({"x.png", name + "="}), missing);
        }
      } else {
        // A switch takes no value: the next argument is a depth input, and "=" makes no option.
        EXPECT_FALSE(UsageMessageOf({"x.png", name}).starts_with("unknown option"));
        if (name.starts_with("--")) {
          EXPECT_EQ(UsageMessageOf({"x.png", name + "=1"}), "unknown option " + name);
        }
      }
    }
  }
  for (const char* stranger : {"--sized", "-o,", "--output,", "--jobs=", "-J", "--Pattern"})
    EXPECT_EQ(FindBatchOption(stranger), nullptr) << stranger;
}

TEST(OptionTableTest, HelpListsEveryRowWithItsDefaultWithinTheWidth) {
  const std::string list = BatchOptionList();
  for (const BatchOption& option : BatchOptionTable()) {
    const std::string head =
        "\n  " + option.names + (option.TakesValue() ? " " + option.argument : "") + "  ";
    EXPECT_NE(("\n" + list).find(head), std::string::npos) << option.names;
  }
  std::istringstream lines(BatchHelpText());
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), kHelpColumns) << line;
}

struct WrapCase {
  const char* name;
  std::string first;
  std::string text;
  std::size_t indent;
  std::string wrapped;
};

TEST(OptionTableTest, HelpIsWrappedAtTheLastSpaceThatFits) {
  const std::string words_86(86, 'a');
  const std::string long_word(kHelpColumns + 5, 'b');
  for (const WrapCase& c : {
           WrapCase{"fits", "  -x  ", "one two", 6, "  -x  one two\n"},
           WrapCase{"exactly_full", "", words_86 + " b", 4, words_86 + " b\n"},
           WrapCase{"one_over", "", words_86 + " bc", 4, words_86 + "\n    bc\n"},
           // The first word follows the head whatever its length; later ones begin a line.
           WrapCase{"word_longer_than_a_line", "ab ", "c " + long_word + " d", 2,
                    "ab c\n  " + long_word + "\n  d\n"},
       })
    EXPECT_EQ(WrappedHelp(c.first, c.text, c.indent), c.wrapped) << c.name;
}

}  // namespace
}  // namespace dotveil::testing
