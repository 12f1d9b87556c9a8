// Depth inputs that the current folder lacks, taken from the installed samples.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "hosts/batch/installed_samples.h"
#include "support/temp_folder.h"

namespace dotveil {
namespace {

namespace fs = std::filesystem;

TEST(InstalledSamplesTest, OnlyBareNamesMissingHereAreTakenFromTheSamples) {
  testing::TempFolder here;
  testing::TempFolder samples;
  samples.Write("SPHERE.PCX", "sample");
  samples.Write("RING.PCX", "sample");
  // A sample of this name exists, so sub/PYRAMID.PCX staying as it is below shows that a folder
  // part rules out the lookup, not a lack of samples.
  samples.Write("PYRAMID.PCX", "sample");
  // Present in both folders: the file in the current folder wins, and its name is left unchanged.
  here.Write("RING.PCX", "the user's");
  fs::create_directory(here / "sub");

  std::vector<std::string> inputs = {"SPHERE.PCX", "RING.PCX", "sub/PYRAMID.PCX", "./SPHERE.PCX",
                                     "MISSING.PCX", "", "sub/"};
  std::ostringstream err;
  TakeMissingInputsFromSamples(inputs, here.path(), samples.path(), err);
  const std::vector<std::string> expected = {(samples / "SPHERE.PCX").string(), "RING.PCX",
                                             "sub/PYRAMID.PCX", "./SPHERE.PCX", "MISSING.PCX", "",
                                             "sub/"};
  EXPECT_EQ(inputs, expected);
  // Comparing the whole text also proves that the names left alone, MISSING.PCX among them, write
  // nothing here.
  EXPECT_EQ(err.str(), "dotveil-render: SPHERE.PCX is not in the current folder; taking the "
                       "installed sample " + (samples / "SPHERE.PCX").string() + "\n");
}

TEST(InstalledSamplesTest, NothingChangesWithoutASamplesFolder) {
  testing::TempFolder here;
  std::vector<std::string> inputs = {"SPHERE.PCX"};
  std::ostringstream err;
  // First an empty samples path, then one naming a folder that does not exist. Both calls share
  // inputs and err, so a change made by either fails the checks below.
  TakeMissingInputsFromSamples(inputs, here.path(), {}, err);
  TakeMissingInputsFromSamples(inputs, here.path(), here / "no-such-folder", err);
  EXPECT_EQ(inputs, std::vector<std::string>{"SPHERE.PCX"});
  EXPECT_EQ(err.str(), "");
}

}  // namespace
}  // namespace dotveil
