/*
 * Runs ENet's global initialisation once and replays its result to later callers.
 */
#include "platform/relay/enet_setup.h"

#include <enet/enet.h>

#include <mutex>

namespace relay {

bool InitEnet() {
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] { ok = enet_initialize() == 0; });
  return ok;
}

}  // namespace relay
