#pragma once
// The value of a stream that only signals ("something happened"), such as a reset.

namespace rx {

struct Unit {
  bool operator==(const Unit&) const = default;
};

}  // namespace rx
