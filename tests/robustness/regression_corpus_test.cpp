// Every stored input of the fuzz targets, the seeds and every input that once broke something,
// replayed through the same entries: each must end in a proper answer (no error, or one of the
// numbers its entry expects for a bad input) with every rule of its format kept. Under the
// sanitizer build a read or write beyond a store fails the run as well.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_entries.h"

namespace dotveil::fuzz {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> InputsOf(std::string_view folder_kind, std::string_view entry_name) {
  std::vector<fs::path> inputs;
  const fs::path folder = FuzzSourceDir() / folder_kind / entry_name;
  if (!fs::is_directory(folder)) return inputs;
  for (const fs::directory_entry& file : fs::directory_iterator(folder))
    if (file.is_regular_file() && file.path().filename().string().front() != '.')
      inputs.push_back(file.path());
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

class StoredInputsTest : public ::testing::TestWithParam<Entry> {};

TEST_P(StoredInputsTest, EveryStoredInputGetsAProperAnswer) {
  const Entry& entry = GetParam();
  const std::vector<fs::path> seeds = InputsOf("corpus", entry.name);
  // Every entry has seeds to start its fuzzing from; the regressions may still be none.
  EXPECT_FALSE(seeds.empty()) << "no seeds for " << entry.name;
  std::vector<fs::path> inputs = seeds;
  const std::vector<fs::path> regressions = InputsOf("regressions", entry.name);
  inputs.insert(inputs.end(), regressions.begin(), regressions.end());
  for (const fs::path& input : inputs) {
    const std::vector<std::uint8_t> bytes = ReadBytes(input);
    const Outcome outcome = entry.run(bytes);
    EXPECT_EQ(FaultOf(entry, outcome), "") << input;
  }
  RecordProperty("inputs", static_cast<int>(inputs.size()));
}

INSTANTIATE_TEST_SUITE_P(Entries, StoredInputsTest, ::testing::ValuesIn(Entries()),
                         [](const ::testing::TestParamInfo<Entry>& param_info) {
                           return std::string(param_info.param.name);
                         });

TEST(StoredInputsTest, EveryInputFolderBelongsToAnEntry) {
  for (const char* kind : {"corpus", "regressions"}) {
    const fs::path folder = FuzzSourceDir() / kind;
    if (!fs::is_directory(folder)) continue;
    for (const fs::directory_entry& sub : fs::directory_iterator(folder))
      EXPECT_NE(FindEntry(sub.path().filename().string()), nullptr) << sub.path();
  }
}

// The list the fuzz targets are built and run from names the entries of the table, in its order.
TEST(StoredInputsTest, TheListOfFuzzTargetsNamesEveryEntry) {
  std::ifstream list(FuzzSourceDir() / "targets.txt");
  ASSERT_TRUE(list) << "no fuzz/targets.txt";
  std::vector<std::string> listed;
  for (std::string line; std::getline(list, line);)
    if (!line.empty() && line.front() != '#') listed.push_back(line);
  std::vector<std::string> entries;
  for (const Entry& entry : Entries()) entries.emplace_back(entry.name);
  EXPECT_EQ(listed, entries);
}

}  // namespace
}  // namespace dotveil::fuzz
