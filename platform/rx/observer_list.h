#pragma once
// The subscriber list behind Subject, ReactiveProperty and ReactiveCollection.
//
// Mutation during dispatch: a dispatch goes over the subscribers present when it began.
// A subscriber added during a dispatch first hears the next one; a subscriber removed during
// a dispatch (by itself or another) hears nothing more, even later in the same dispatch.
// Removals are swept at the end of the outermost dispatch. Nested dispatches (a subscriber
// emitting again) run at once, inside the outer one.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/rx/observer.h"

namespace rx::detail {

template <class T>
class ObserverList : public std::enable_shared_from_this<ObserverList<T>> {
 public:
  struct Node {
    uint64_t id;
    Observer<T> observer;
    bool active = true;
  };

  uint64_t Add(Observer<T> observer) {
    uint64_t id = next_id_++;
    nodes_.push_back(std::make_shared<Node>(Node{id, std::move(observer)}));
    return id;
  }

  void Remove(uint64_t id) {
    for (auto& n : nodes_)
      if (n->id == id && n->active) {
        n->active = false;
        pending_sweep_ = true;
        break;
      }
    Sweep();
  }

  // Calls `deliver(observer)` for each subscriber; stops early when `keep_going()` turns false.
  template <class Deliver, class KeepGoing>
  void Dispatch(Deliver&& deliver, KeepGoing&& keep_going) {
    auto self = this->shared_from_this();  // a subscriber may drop the last owner
    ++depth_;
    struct DepthGuard {
      ObserverList* list;
      ~DepthGuard() {
        --list->depth_;
        list->Sweep();
      }
    } guard{this};
    const size_t n = nodes_.size();
    for (size_t i = 0; i < n && keep_going(); ++i) {
      Node* node = nodes_[i].get();  // nodes are not erased while depth_ > 0
      if (node->active) deliver(node->observer);
    }
  }

  // Ends every subscriber with a terminal call: each is removed before it hears it.
  template <class Deliver>
  void Terminate(Deliver&& deliver) {
    auto self = this->shared_from_this();
    ++depth_;
    struct DepthGuard {
      ObserverList* list;
      ~DepthGuard() {
        --list->depth_;
        list->Sweep();
      }
    } guard{this};
    const size_t n = nodes_.size();
    for (size_t i = 0; i < n; ++i) {
      Node* node = nodes_[i].get();
      if (!node->active) continue;
      node->active = false;
      pending_sweep_ = true;
      deliver(node->observer);
    }
  }

  size_t Count() const {
    size_t c = 0;
    for (auto& n : nodes_) c += n->active ? 1 : 0;
    return c;
  }

 private:
  void Sweep() {
    if (depth_ > 0 || !pending_sweep_) return;
    std::erase_if(nodes_, [](const std::shared_ptr<Node>& n) { return !n->active; });
    pending_sweep_ = false;
  }

  std::vector<std::shared_ptr<Node>> nodes_;
  uint64_t next_id_ = 1;
  int depth_ = 0;
  bool pending_sweep_ = false;  // removed nodes wait for the end of the outermost dispatch
};

}  // namespace rx::detail
