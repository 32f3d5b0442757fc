/*
 * Logs errors that no callback took, rethrowing each inside a try to read its message; a null
 * pointer logs nothing.
 */
#include "platform/rx/observer.h"

#include <string>

#include "platform/log/log.h"

namespace rx::detail {

void ReportUnhandledError(std::exception_ptr e) {
  try {
    if (e) std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    slog::Error(std::string("[rx] unhandled stream error: ") + ex.what());
  } catch (...) {
    slog::Error("[rx] unhandled stream error");
  }
}

}  // namespace rx::detail
