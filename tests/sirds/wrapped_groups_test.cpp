// The groups of a row that wraps round: chains in step with the row join round it, and a link that
// would stretch a group that does not repeat over a whole width is refused.
#include <gtest/gtest.h>

#include <vector>

#include "sirds/wrapped_groups.h"

namespace dotveil {
namespace {

struct GroupCase {
  const char* name;
  int width_px;
  std::vector<WrappedLink> links;
  std::vector<bool> joined;                       // for each link, in order
  std::vector<std::pair<int, int>> same, apart;  // pixels that end in one group, or in two
};

TEST(WrappedGroupsTest, JoinsChainsInStepAndRefusesWhatWouldStretchOneOverTheWidth) {
  const GroupCase cases[] = {
      {"a far plane of separation 2: two chains, each round the row",
       6,
       {{0, 2, 2}, {2, 4, 2}, {4, 0, 2}, {1, 3, 2}, {3, 5, 2}, {5, 1, 2}},
       {true, true, true, true, true, true},
       {{0, 4}, {1, 5}},
       {{0, 1}}},
      {"a step of 3 brings the chain round out of step, onto its neighbour",
       6,
       {{0, 2, 2}, {2, 4, 2}, {4, 1, 3}, {1, 3, 2}},
       {true, true, false, true},
       {{0, 4}, {1, 3}},
       {{4, 1}}},
      {"refused whichever end the chain grows from",
       6,
       {{4, 1, 3}, {1, 3, 2}, {2, 4, 2}, {0, 2, 2}},
       {true, true, false, true},
       {{4, 3}, {0, 2}},
       {{2, 4}}},
      {"a chain round the row takes in a group that reaches past its width",
       6,
       {{0, 2, 2}, {2, 4, 2}, {4, 0, 2}, {1, 3, 2}, {3, 5, 2}, {5, 0, 1}, {5, 1, 2}},
       {true, true, true, true, true, true, true},
       {{0, 1}, {3, 4}},
       {}},
  };
  for (const GroupCase& c : cases) {
    SCOPED_TRACE(c.name);
    WrappedGroups groups(c.width_px);
    for (std::size_t i = 0; i < c.links.size(); ++i)
      EXPECT_EQ(groups.Join(c.links[i]), c.joined[i]) << "link " << i;
    for (const auto& [a, b] : c.same) EXPECT_EQ(groups.Group(a), groups.Group(b)) << a << ", " << b;
    for (const auto& [a, b] : c.apart) EXPECT_NE(groups.Group(a), groups.Group(b)) << a << ", " << b;
  }
}

}  // namespace
}  // namespace dotveil
