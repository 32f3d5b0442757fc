/*
 * Collects the names of the services still unbound into one text; with just relay and clock null
 * it gives "relay, clock".
 */
#include "client/rules/match_env.h"

std::string MatchEnv::Missing() const {
  std::string missing;
  auto check = [&missing](const void* binding, const char* name) {
    if (binding) return;
    if (!missing.empty()) missing += ", ";
    missing += name;
  };
  check(charts, "charts");
  check(session, "session");
  check(relay, "relay");
  check(audio, "audio");
  check(clock, "clock");
  check(account, "account");
  return missing;
}
