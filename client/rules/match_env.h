#pragma once
// The services one match runs on, each behind its own interface. The match flow binds every
// one of them to the real managers, tests and the headless harness to fakes; the match root
// refuses a set with a binding left out, so a forgotten binding fails at once instead of
// quietly doing nothing.
#include <string>

#include "client/rules/match_account.h"
#include "client/rules/match_audio.h"
#include "client/rules/match_charts.h"
#include "client/rules/match_clock.h"
#include "client/rules/match_relay.h"
#include "client/rules/match_session.h"

struct MatchEnv {
  MatchCharts* charts = nullptr;
  MatchSession* session = nullptr;
  MatchRelay* relay = nullptr;
  MatchAudio* audio = nullptr;
  MatchClock* clock = nullptr;
  MatchAccount* account = nullptr;

  // The names of the bindings left null, comma-separated; empty when every one is bound.
  std::string Missing() const;
};
