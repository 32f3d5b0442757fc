#pragma once
// A chart as the client keeps it after a download: {"rows":[{"column":"text", ...}, ...]},
// every cell text. The service's reply is turned into it here, apart from the download
// itself, so that the conversion can be checked on any reply.
#include <string>

#include "platform/backend/result.h"

namespace backend {

// The kept file's text of a successful chart reply: its flattened rows, cells that are not
// text kept as their JSON text, rows that are not objects left out.
std::string ChartFileText(const Result& reply);

}  // namespace backend
