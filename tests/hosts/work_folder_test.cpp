// Laying out a working folder for --folder: data files refreshed, samples added only where
// their name is free, nothing else touched, and clear failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "hosts/common/work_folder.h"
#include "support/temp_folder.h"

namespace dotveil {
namespace {

namespace fs = std::filesystem;

std::string TextOf(const fs::path& path) {
  std::error_code error;
  const auto size = fs::file_size(path, error);
  if (error) return "<missing>";
  std::string text(size, '\0');
  std::FILE* file = std::fopen(path.c_str(), "rb");
  const std::size_t got = std::fread(text.data(), 1, text.size(), file);
  std::fclose(file);
  text.resize(got);
  return text;
}

// An installation's data folder in miniature: two data files, two samples, and a file that is
// neither.
class WorkFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(data_.path() / "samples");
    data_.Write("dotveil.dat", "banner v2");
    data_.Write("vis.dat", "title v2");
    data_.Write("README.txt", "not a data file");
    data_.Write("samples/SPHERE.PCX", "sphere sample");
    data_.Write("samples/RING.PCX", "ring sample");
  }
  fs::path Work() const { return work_ / "Dotveil"; }

  testing::TempFolder data_;
  testing::TempFolder work_;
};

TEST_F(WorkFolderTest, MakesTheFolderWithTheDataFilesAndTheSamples) {
  const WorkFolderLayout layout = LayOutWorkFolder(Work() / "deeper", data_.path());
  EXPECT_EQ(layout.data_files_refreshed, 2);
  EXPECT_EQ(layout.samples_added, 2);
  EXPECT_EQ(TextOf(Work() / "deeper" / "dotveil.dat"), "banner v2");
  EXPECT_EQ(TextOf(Work() / "deeper" / "vis.dat"), "title v2");
  EXPECT_EQ(TextOf(Work() / "deeper" / "SPHERE.PCX"), "sphere sample");
  EXPECT_EQ(TextOf(Work() / "deeper" / "RING.PCX"), "ring sample");
  EXPECT_FALSE(fs::exists(Work() / "deeper" / "README.txt"));
  EXPECT_FALSE(fs::exists(Work() / "deeper" / "samples"));
}

TEST_F(WorkFolderTest, RefreshesDataFilesAndKeepsEverythingOfTheUsers) {
  fs::create_directories(Work());
  work_.Write("Dotveil/vis.dat", "title v1");
  work_.Write("Dotveil/SPHERE.PCX", "the user's own sphere");
  work_.Write("Dotveil/SPHERE.RDS", "a data set");
  work_.Write("Dotveil/NIGHT.PAL", "a palette");
  fs::create_directory(Work() / "RING.PCX");  // a folder of a sample's name stays as it is
  const WorkFolderLayout layout = LayOutWorkFolder(Work(), data_.path());
  EXPECT_EQ(layout.data_files_refreshed, 2);
  EXPECT_EQ(layout.samples_added, 0);
  EXPECT_EQ(TextOf(Work() / "vis.dat"), "title v2");
  EXPECT_EQ(TextOf(Work() / "SPHERE.PCX"), "the user's own sphere");
  EXPECT_EQ(TextOf(Work() / "SPHERE.RDS"), "a data set");
  EXPECT_EQ(TextOf(Work() / "NIGHT.PAL"), "a palette");
  EXPECT_TRUE(fs::is_directory(Work() / "RING.PCX"));
  for (const auto& entry : fs::directory_iterator(Work()))
    EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

TEST_F(WorkFolderTest, ASecondLayOutAddsOnlyASampleThatWasRemoved) {
  LayOutWorkFolder(Work(), data_.path());
  fs::remove(Work() / "RING.PCX");
  const WorkFolderLayout layout = LayOutWorkFolder(Work(), data_.path());
  EXPECT_EQ(layout.samples_added, 1);
  EXPECT_EQ(TextOf(Work() / "RING.PCX"), "ring sample");
}

TEST_F(WorkFolderTest, FailsClearlyAndLeavesNothingHalfDone) {
  // A data folder without data files: nothing is made.
  testing::TempFolder empty;
  try {
    LayOutWorkFolder(Work(), empty.path());
    ADD_FAILURE() << "an empty data folder was accepted";
  } catch (const std::runtime_error& failure) {
    EXPECT_NE(std::string(failure.what()).find(empty.path().string()), std::string::npos)
        << failure.what();
  }
  EXPECT_FALSE(fs::exists(Work()));
  // The working folder's name is taken by a file.
  work_.Write("Dotveil", "a file");
  EXPECT_THROW(LayOutWorkFolder(Work(), data_.path()), std::runtime_error);
  EXPECT_EQ(TextOf(Work()), "a file");
  // A data file cannot be replaced: a folder holds its name.
  fs::remove(Work());
  fs::create_directories(Work() / "vis.dat");
  EXPECT_THROW(LayOutWorkFolder(Work(), data_.path()), std::runtime_error);
  EXPECT_FALSE(fs::exists(Work() / "vis.dat.tmp"));
}

struct HomeCase {
  const char* name;
  const char* home;
  const char* expected;
};

TEST(ExpandHomeFolderTest, ALeadingTildeIsTheHomeFolder) {
  const HomeCase cases[] = {
      {"~/Dotveil", "/home/ann", "/home/ann/Dotveil"},
      {"~", "/home/ann", "/home/ann"},
      {"~/", "/home/ann", "/home/ann/"},
      {"work", "/home/ann", "work"},
      {"/srv/~/x", "/home/ann", "/srv/~/x"},
      {"~bob/x", "/home/ann", "~bob/x"},  // another user's home is not looked up
      {"~/Dotveil", nullptr, "~/Dotveil"},
      {"~/Dotveil", "", "~/Dotveil"},
  };
  for (const HomeCase& c : cases)
    EXPECT_EQ(ExpandHomeFolder(c.name, c.home), fs::path(c.expected))
        << c.name << " with HOME " << (c.home ? c.home : "unset");
}

}  // namespace
}  // namespace dotveil
