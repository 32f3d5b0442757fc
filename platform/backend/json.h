#pragma once
// Rows and replies keep their members in the order they were written, so records that travel
// read back with their declared field order.
#include <nlohmann/json.hpp>

namespace backend {
using Json = nlohmann::ordered_json;
}  // namespace backend
