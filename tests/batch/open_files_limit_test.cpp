// A batch's threads against the limit of open files: the soft limit is raised to the hard one,
// and each input's thread is counted as four open files, sixteen kept back for the rest.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "hosts/batch/open_files.h"

namespace dotveil {
namespace {

struct LimitCase {
  const char* name;
  rlim_t soft;
  rlim_t hard;
  unsigned wanted;
  unsigned threads;  // what fits: (hard - 16) / 4, at least one, at most wanted
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class OpenFilesLimitTest : public ::testing::TestWithParam<LimitCase> {};

// In a child process, whose limits are its own. Exit status: 0 as expected, 1 the soft limit was
// not raised, 2 the threads differ, 3 the limits could not be set.
TEST_P(OpenFilesLimitTest, RaisesTheSoftLimitAndFitsFourFilesAThread) {
  const LimitCase& c = GetParam();
  rlimit now{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &now), 0);
  if (now.rlim_max != RLIM_INFINITY && now.rlim_max < c.hard && geteuid() != 0)
    GTEST_SKIP() << "the hard limit of open files here is below " << c.hard;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit set{c.soft, c.hard};
    if (setrlimit(RLIMIT_NOFILE, &set) != 0) _exit(3);
    const unsigned threads = ThreadsWithinOpenFiles(c.wanted);
    rlimit after{};
    if (getrlimit(RLIMIT_NOFILE, &after) != 0 || after.rlim_cur != c.hard) _exit(1);
    _exit(threads == c.threads ? 0 : 2);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0)
      << "1: the soft limit stayed below the hard one; 2: another number of threads";
}

INSTANTIATE_TEST_SUITE_P(Limits, OpenFilesLimitTest,
                         ::testing::Values(LimitCase{"raised_then_full", 40, 216, 1000, 50},
                                           LimitCase{"raised_then_all_wanted", 20, 216, 12, 12},
                                           LimitCase{"soft_is_hard", 116, 116, 64, 25},
                                           LimitCase{"room_for_one_only", 18, 18, 8, 1}),
                         [](const ::testing::TestParamInfo<LimitCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

}  // namespace
}  // namespace dotveil
