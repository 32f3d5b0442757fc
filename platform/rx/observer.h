#pragma once
// The three callbacks a stream delivers to. Any of them may be empty.
#include <exception>
#include <functional>

namespace rx {

template <class T>
struct Observer {
  std::function<void(const T&)> next;
  std::function<void(std::exception_ptr)> error;
  std::function<void()> completed;

  void OnNext(const T& value) const {
    if (next) next(value);
  }
  void OnError(std::exception_ptr e) const;
  void OnCompleted() const {
    if (completed) completed();
  }
};

namespace detail {
// An error nobody handles is logged, never thrown into the code that emitted it.
void ReportUnhandledError(std::exception_ptr e);
}  // namespace detail

template <class T>
void Observer<T>::OnError(std::exception_ptr e) const {
  if (error)
    error(e);
  else
    detail::ReportUnhandledError(e);
}

}  // namespace rx
