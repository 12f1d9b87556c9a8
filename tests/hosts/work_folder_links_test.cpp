// Laying out a working folder among the user's links: a link of a sample's name stays as it is,
// dangling or not, and nothing is ever written through a link planted where the lay-out writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "hosts/common/work_folder.h"
#include "support/temp_folder.h"

namespace dotveil {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

const std::string kUsersText = "the user's own file";

enum class Link { Dangling, ToAFileOutside };

struct LinkCase {
  const char* name;
  const char* at;  // the name in the working folder the link takes
  Link link;
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class WorkFolderLinksTest : public ::testing::TestWithParam<LinkCase> {
 protected:
  void SetUp() override {
    fs::create_directories(data_.path() / "samples");
    data_.Write("dotveil.dat", "banner");
    data_.Write("vis.dat", "title");
    data_.Write("samples/SPHERE.PCX", "sphere sample");
    outside_.Write("kept", kUsersText);
  }
  TempFolder data_;
  TempFolder work_;
  TempFolder outside_;
};

TEST_P(WorkFolderLinksTest, IsNeitherReplacedNorWrittenThrough) {
  const LinkCase& c = GetParam();
  const fs::path target = c.link == Link::Dangling ? outside_ / "missing" : outside_ / "kept";
  fs::create_symlink(target, work_ / c.at);
  LayOutWorkFolder(work_.path(), data_.path());
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(work_ / c.at)));
  EXPECT_EQ(fs::read_symlink(work_ / c.at), target);
  EXPECT_FALSE(outside_.Exists("missing"));
  const std::vector<std::uint8_t> kept = outside_.Read("kept");
  EXPECT_EQ(std::string(kept.begin(), kept.end()), kUsersText);
  // The data files are there all the same.
  EXPECT_EQ(work_.Read("vis.dat"), data_.Read("vis.dat"));
}

INSTANTIATE_TEST_SUITE_P(
    Links, WorkFolderLinksTest,
    ::testing::Values(LinkCase{"dangling_at_a_sample", "SPHERE.PCX", Link::Dangling},
                      LinkCase{"to_a_file_at_a_sample", "SPHERE.PCX", Link::ToAFileOutside},
                      LinkCase{"dangling_at_a_partial_copy", "vis.dat.tmp", Link::Dangling},
                      LinkCase{"to_a_file_at_a_partial_copy", "vis.dat.tmp", Link::ToAFileOutside},
                      LinkCase{"to_a_file_at_a_samples_partial_copy", "SPHERE.PCX.tmp",
                               Link::ToAFileOutside}),
    [](const ::testing::TestParamInfo<LinkCase>& param_info) {
      return std::string(param_info.param.name);
    });

}  // namespace
}  // namespace dotveil
