#include "platform/task/promise.h"

#include <memory>
#include <string>
#include <unordered_set>

#include "platform/engine/scheduler.h"

#include "platform/log/log.h"
#include "platform/task/cancellation.h"

namespace task::detail {

void ReportForgotten(std::exception_ptr error) {
  if (!error) return;
  try {
    std::rethrow_exception(error);
  } catch (const OperationCanceled&) {
    slog::Debug("[task] forgotten task canceled");
  } catch (const std::exception& e) {
    slog::Error(std::string("[task] forgotten task failed: ") + e.what());
  } catch (...) {
    slog::Error("[task] forgotten task failed with an unknown exception");
  }
}

namespace {
// Forgotten frames that have not finished. A scheduler entry stands guard while there are
// any: when the scheduler is cleared it drops the entry, and the guard frees them all.
std::unordered_set<PromiseBase*>& Forgotten() {
  static std::unordered_set<PromiseBase*> set;
  return set;
}
bool g_guard_present = false;

struct ShutdownGuard {
  // Set when the guard's entry finishes because no forgotten frame is left. The scheduler may
  // free a finished callable later in the same pass, after new frames were forgotten (under
  // a new guard): a retired guard frees nothing.
  bool retired = false;
  ~ShutdownGuard() {
    if (retired) return;
    g_guard_present = false;
    auto& set = Forgotten();
    while (!set.empty()) {
      PromiseBase* p = *set.begin();
      set.erase(set.begin());
      p->Destroy();
    }
  }
};

void EnsureGuard() {
  if (g_guard_present) return;
  g_guard_present = true;
  engine::Scheduler::Main().Add(engine::Lifetime::Process(), [guard = std::make_shared<ShutdownGuard>()] {
    if (!Forgotten().empty()) return true;
    guard->retired = true;
    g_guard_present = false;
    return false;
  });
}
}  // namespace

PromiseBase::~PromiseBase() {
  if (detached) Forgotten().erase(this);
}

void PromiseBase::Detach() {
  detached = true;
  Forgotten().insert(this);
  EnsureGuard();
}

void DropWaiter(PromiseBase* waiter) {
  PromiseBase* root = waiter;
  while (root && root->awaiter) root = root->awaiter;
  if (root && root->detached) root->Destroy();
}

}  // namespace task::detail
