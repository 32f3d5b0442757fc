/*
 * Finds the receiver by method name in the presenter's static table and runs it before RPC
 * returns; the target is ignored, and a presenter that is gone counts as a drop too.
 */
#include "client/match/flow/local_rpc_view.h"

#include "client/data/debugb.h"

void LocalRpcView::RPC(const std::string& methodName, relay::RpcTarget /*target*/,
                       std::optional<std::string> argument) {
  SkylatchPresenter* parent = parent_.Get();
  const auto& receivers = SkylatchPresenter::Receivers();
  auto it = receivers.find(methodName);
  if (!parent || it == receivers.end()) {
    ++dropped_;
    Debugb::Warn("[match] local call " + methodName + " has no receiver: dropped");
    return;
  }
  it->second(*parent, argument);
}
