#pragma once
// The once-per-second countdowns of the lobby's timed rewards: to the next local midnight
// (TimeLimitDaily) and to the end of a period (TimeLimitSec). The tick never asks the server;
// it keeps falling below zero until the owner sets the count again from a fresh server time.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "client/data/const.h"
#include "platform/engine/lifetime.h"
#include "platform/rx/disposable.h"
#include "platform/rx/reactive_property.h"

class TimeLimitDaily {
 public:
  explicit TimeLimitDaily(int localOffsetSeconds);
  virtual ~TimeLimitDaily();
  TimeLimitDaily(const TimeLimitDaily&) = delete;
  TimeLimitDaily& operator=(const TimeLimitDaily&) = delete;

  // Stores the period and starts the 1 s tick, which ends with `owner`.
  void Init(int32_t elapseSecLimit, engine::Lifetime owner);
  // Seconds to the next local midnight.
  virtual void CheckLeftTime(Const::SystemTime now);
  // 1 when the stamp's local day is over at now, else 0.
  virtual int32_t CheckOverTime(std::string_view lastAccessTime, Const::SystemTime now) const;

  rx::ReactiveProperty<int32_t> LeftSec{0};
  int32_t elapseSec = 0;

 protected:
  int offset_;

 private:
  rx::Disposable tick_;
};

class TimeLimitSec : public TimeLimitDaily {
 public:
  // `nextTime` reads the stamp the period ends at (empty: one whole period from now).
  TimeLimitSec(int localOffsetSeconds, std::function<std::string()> nextTime)
      : TimeLimitDaily(localOffsetSeconds), nextTime_(std::move(nextTime)) {}
  void CheckLeftTime(Const::SystemTime now) override;
  // Whole periods since the stamp; a stamp in the future counts none.
  int32_t CheckOverTime(std::string_view lastAccessTime, Const::SystemTime now) const override;

 private:
  std::function<std::string()> nextTime_;
};
