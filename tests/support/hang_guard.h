#pragma once
// How long a test waits for an outcome before calling it a hang. Tests wait for outcomes, not
// for a number of frames or seconds; this bound only ends a wait that would never end, so it
// is generous: a sanitizer build on a loaded machine runs about ten times slower.
namespace test_support {
inline constexpr double kHangGuardSeconds = 120.0;
inline constexpr int kHangGuardMs = static_cast<int>(kHangGuardSeconds * 1000);
}  // namespace test_support
