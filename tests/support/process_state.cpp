#include "tests/support/process_state.h"

#include "client/framework/framework_state.h"
#include "platform/engine/process_state.h"

namespace test_support {

void ResetProcessState() {
  // The world goes first, as when an Engine ends: the managers' end callbacks still find the
  // facade they were attached to.
  engine::ResetProcessState();
  ResetFrameworkState();
}

}  // namespace test_support
