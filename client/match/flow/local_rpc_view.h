#pragma once
// The network view of the training and tutorial scenes: a match call never leaves the device; it
// goes at once, inside the send, to the match presenter's receiver of the same name. A name
// without a receiver is logged and dropped.
#include "client/match/flow/skylatch_presenter.h"
#include "platform/relay/network_view.h"

class LocalRpcView final : public relay::NetworkView {
 public:
  explicit LocalRpcView(SkylatchPresenter* parent = nullptr) : parent_(parent) {}
  void SetParent(SkylatchPresenter* parent) { parent_ = parent; }
  void RPC(const std::string& methodName, relay::RpcTarget target, std::optional<std::string> argument) override;
  int DroppedCount() const { return dropped_; }

 private:
  engine::Weak<SkylatchPresenter> parent_;
  int dropped_ = 0;
};
