#pragma once
// A list of listeners called in order. Listeners added or removed while the signal is being
// emitted take effect at the end of the outermost emit: a new listener is not called by the
// emit that added it, and a removed one is never called again, even later in the same emit.
// A handler may destroy the widget that owns the signal: destruction is deferred by the
// engine, so the signal outlives the emit.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Signal {
 public:
  using Fn = std::function<void(Args...)>;
  using Id = uint64_t;

  Id Connect(Fn fn) {
    Id id = next_id_++;
    (depth_ > 0 ? pending_ : slots_).push_back({id, std::move(fn), false});
    return id;
  }
  void Disconnect(Id id) {
    for (auto* list : {&slots_, &pending_})
      for (auto& s : *list)
        if (s.id == id) s.dead = true;
    if (depth_ == 0) Compact();
  }
  void DisconnectAll() {
    for (auto* list : {&slots_, &pending_})
      for (auto& s : *list) s.dead = true;
    if (depth_ == 0) Compact();
  }
  size_t Count() const {
    size_t n = 0;
    for (auto* list : {&slots_, &pending_})
      for (auto& s : *list) n += s.dead ? 0 : 1;
    return n;
  }

  void Emit(Args... args) {
    ++depth_;
    const size_t n = slots_.size();
    for (size_t i = 0; i < n; ++i) {
      if (slots_[i].dead) continue;
      Fn fn = slots_[i].fn;  // copy: the slot vector is not touched during the call, but be safe
      fn(args...);
    }
    if (--depth_ == 0) {
      for (auto& p : pending_) slots_.push_back(std::move(p));
      pending_.clear();
      Compact();
    }
  }

 private:
  struct Slot {
    Id id;
    Fn fn;
    bool dead;
  };
  void Compact() {
    std::erase_if(slots_, [](const Slot& s) { return s.dead; });
    std::erase_if(pending_, [](const Slot& s) { return s.dead; });
  }
  std::vector<Slot> slots_;
  std::vector<Slot> pending_;
  Id next_id_ = 1;
  int depth_ = 0;
};

}  // namespace engine
