#pragma once
// The one source of time for the process: frame time, the UTC "now" and the local "now"
// all come from the installed clock, so tests can step every timing of the game exactly.
#include <chrono>
#include <memory>

namespace engine {

using SystemTime = std::chrono::system_clock::time_point;

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since an arbitrary start; never goes backwards.
  virtual double MonotonicSeconds() const = 0;
  virtual SystemTime UtcNow() const = 0;
  // Offset of local time from UTC, in seconds.
  virtual int LocalOffsetSeconds() const = 0;
  // Local wall-clock reading as a time point shifted by the local offset.
  SystemTime LocalNow() const { return UtcNow() + std::chrono::seconds(LocalOffsetSeconds()); }
  // True for a clock that the frame loop advances by itself (tests): the loop uses its
  // step instead of measuring.
  virtual bool IsStepped() const { return false; }
};

class SystemClock final : public Clock {
 public:
  SystemClock();
  double MonotonicSeconds() const override;
  SystemTime UtcNow() const override;
  int LocalOffsetSeconds() const override;

 private:
  std::chrono::steady_clock::time_point start_;
};

// A clock that only moves when told to. UTC now = the chosen start + elapsed seconds.
class SteppedClock final : public Clock {
 public:
  explicit SteppedClock(SystemTime utc_start = SystemTime{std::chrono::seconds(1'767'225'600)},  // 2026-01-01
                        int local_offset_seconds = 0);
  double MonotonicSeconds() const override { return seconds_; }
  SystemTime UtcNow() const override;
  int LocalOffsetSeconds() const override { return offset_; }
  bool IsStepped() const override { return true; }

  void Advance(double seconds) { seconds_ += seconds; }
  void SetUtc(SystemTime utc);  // moves the wall clock only (frame time is untouched)
  void SetLocalOffset(int seconds) { offset_ = seconds; }

 private:
  double seconds_ = 0;
  SystemTime utc_start_;
  int offset_;
};

// The installed clock. The engine installs a SystemClock unless one is given.
Clock& GetClock();
void SetClock(std::shared_ptr<Clock> clock);

}  // namespace engine
