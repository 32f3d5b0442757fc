#pragma once
// WhenAll: finishes when every task has finished. When some failed, it fails with the first
// failure in argument order, after all of them ended (none is abandoned midway).
#include <exception>
#include <type_traits>
#include <vector>

#include "platform/task/task.h"

namespace task {

inline Task<void> WhenAll(std::vector<Task<void>> tasks) {
  std::exception_ptr first;
  for (auto& t : tasks) {
    try {
      co_await t;
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
}

// The results in argument order.
template <class T>
  requires(!std::is_void_v<T>)
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
  std::exception_ptr first;
  std::vector<T> results;
  results.reserve(tasks.size());
  for (auto& t : tasks) {
    try {
      results.push_back(co_await t);
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
  co_return results;
}

template <class... Tasks>
  requires(sizeof...(Tasks) > 0 && (std::is_same_v<Tasks, Task<void>> && ...))
Task<void> WhenAll(Tasks... tasks) {
  std::vector<Task<void>> list;
  (list.push_back(std::move(tasks)), ...);
  return WhenAll(std::move(list));
}

}  // namespace task
