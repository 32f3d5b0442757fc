#pragma once
// Completion actions of sends, kept under the packet type's name until a receiver of that
// kind runs and removes it: at most one per kind, a later one replacing an earlier one.
#include <functional>
#include <map>
#include <string>

class CompletionRegistry {
 public:
  // An empty action is ignored (an earlier one stays).
  void Add(const std::string& key, std::function<void()> action) {
    if (action) actions_[key] = std::move(action);
  }
  void Invoke(const std::string& key) {
    auto it = actions_.find(key);
    if (it == actions_.end()) return;
    auto action = it->second;  // the action may replace its own entry
    action();
  }
  void Remove(const std::string& key) { actions_.erase(key); }
  void InvokeAndRemove(const std::string& key) {
    // An action that sends the same kind again stores its new action before this removal;
    // that nested send's own receiver has run and removed it already.
    Invoke(key);
    Remove(key);
  }
  bool Has(const std::string& key) const { return actions_.count(key) > 0; }

  template <class T>
  void Add(std::function<void()> action) { Add(T::TypeName, std::move(action)); }
  template <class T>
  void Invoke() { Invoke(T::TypeName); }
  template <class T>
  void Remove() { Remove(T::TypeName); }
  template <class T>
  void InvokeAndRemove() { InvokeAndRemove(T::TypeName); }
  template <class T>
  bool Has() const { return Has(T::TypeName); }

 private:
  std::map<std::string, std::function<void()>> actions_;
};
