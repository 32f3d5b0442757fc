// The program's command line: usage on request, and refusals before it serves anything.
#include <gtest/gtest.h>

#include "tests/services/backend/backend_process.h"

namespace {

using backend_test::RunBackend;

TEST(BackendProgram, HelpPrintsTheUsageAndSucceeds) {
  for (const char* flag : {"--help", "-h"}) {
    std::string out;
    EXPECT_EQ(RunBackend({flag}, &out), 0) << flag;
    EXPECT_NE(out.find("usage: skylatch-backend"), std::string::npos) << out;
  }
  // Also after other flags, as users type it.
  std::string out;
  EXPECT_EQ(RunBackend({"--port", "1", "--help"}, &out), 0);
}

TEST(BackendProgram, BadFlagsExitWithTheUsageError) {
  EXPECT_EQ(RunBackend({"--port"}), 2);
  EXPECT_EQ(RunBackend({"--no-such-setting", "1"}), 2);
}

}  // namespace
