// A long session of the whole program through the headless driver, from the script that
// scripts/long-session-valgrind.sh also runs: every sample imported, loads, both renderings of
// every pattern kind, every viewer key, palette saves and loads and many menu trips. It must end
// through the quit path with nothing on standard error, leave exactly the files it made, and
// (under the sanitizer build) touch no memory it should not. Reports the peak memory.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/program.h"
#include "fuzz_entries.h"
#include "hosts/headless/headless_driver.h"
#include "support/temp_folder.h"

namespace dotveil {
namespace {

namespace fs = std::filesystem;
using testing::ProgramDataDir;
using testing::TempFolder;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Lines(const std::string& text, const char* end = "\n") {
  std::vector<std::string> lines;
  std::size_t at = 0;
  const std::string_view separator(end);
  while (at < text.size()) {
    std::size_t next = text.find(separator, at);
    if (next == std::string::npos) next = text.size();
    lines.push_back(text.substr(at, next - at));
    at = next + separator.size();
  }
  return lines;
}

long PeakResidentKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

class LongSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.CopyProgramDataFiles();
    for (const char* name : {"LETTERS.PCX", "PYRAMID.PCX", "RING.PCX", "SPHERE.PCX"})
      fs::copy_file(ProgramDataDir() / "samples" / name, folder_ / name);
  }
  TempFolder folder_;
};

TEST_F(LongSessionTest, RunsCleanToTheQuitAndLeavesTheFilesItMade) {
  const std::string script =
      ReadText(fuzz::SourceDir() / "tests" / "robustness" / "long_session.txt");
  ASSERT_FALSE(script.empty());
  const HeadlessResult result = RunHeadlessScript(script, folder_.path(), RunProgram);

  // Seven drawings each end with the bell; the viewer rings it for 4, X, a cursor key and F5.
  std::string expected_out;
  for (int k = 0; k < 7 + 4; ++k) expected_out += "beep\n";
  expected_out += "text menu.txt\nend: quit\n";
  EXPECT_EQ(result.out, expected_out);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_code, kExitNormal);

  // Each import made its descriptor and two planes; a description with a comma came back whole
  // and a long one was cut to 35 letters.
  const std::vector<std::pair<std::string, std::string>> imports = {
      {"LETTERS", "Letters of the alphabet"},
      {"PYRAMID", "Pyramid, seen from above"},
      {"RING", "A ring of constant depth around a f"},
      {"SPHERE", "Sphere"}};
  for (const auto& [base, description] : imports) {
    SCOPED_TRACE(base);
    const std::vector<std::string> lines = Lines(ReadText(folder_ / (base + ".RDS")), "\r\n");
    EXPECT_EQ(lines, (std::vector<std::string>{description, base + ".d1", base + ".d2",
                                               base + ".d3", base + ".d4"}));
    for (const char* plane : {".d1", ".d2"})
      EXPECT_EQ(fs::file_size(folder_ / (base + plane)), 64007u);
  }
  for (const char* palette : {"night.PAL", "grey.pal", "sq"}) {
    SCOPED_TRACE(palette);
    const std::vector<std::uint8_t> bytes = folder_.Read(palette);
    ASSERT_EQ(bytes.size(), 103u);
    for (std::size_t at = 7; at < bytes.size(); at += 2)
      EXPECT_TRUE(bytes[at] <= 63 && bytes[at + 1] == 0) << "level at byte " << at;
  }
  // Nothing else: no file half written, no temporary file left behind.
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder_.path()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{
                       "LETTERS.PCX", "LETTERS.RDS", "LETTERS.d1", "LETTERS.d2",  "PYRAMID.PCX",
                       "PYRAMID.RDS", "PYRAMID.d1",  "PYRAMID.d2", "RING.PCX",    "RING.RDS",
                       "RING.d1",     "RING.d2",     "SPHERE.PCX", "SPHERE.RDS",  "SPHERE.d1",
                       "SPHERE.d2",   "circpat.dat", "dotpat.dat", "dotveil.dat", "grey.pal",
                       "menu.txt",    "night.PAL",   "sq",         "squrpat.dat", "temp.tmp",
                       "vis.dat"}));

  // The menu at the end shows the data set loaded last.
  const std::vector<std::string> menu = Lines(ReadText(folder_ / "menu.txt"));
  ASSERT_EQ(menu.size(), 30u);
  EXPECT_NE(menu[19].find("Filename : LETTERS.RDS"), std::string::npos) << menu[19];
  EXPECT_NE(menu[21].find("Letters of the alphabet"), std::string::npos) << menu[21];

  const long peak_kb = PeakResidentKilobytes();
  RecordProperty("peak_rss_kb", std::to_string(peak_kb));
  std::printf("long session: peak resident memory %ld kB\n", peak_kb);
}

}  // namespace
}  // namespace dotveil
