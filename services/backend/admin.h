#pragma once
// `skylatch-backend admin ...`: operator commands run against the database directly (the
// server may be running; WAL lets both write).
#include <iosfwd>
#include <string>
#include <vector>

#include "services/backend/settings.h"

namespace backend_server {

// args: the words after the admin flags, e.g. {"set-status", "2"}. Returns the exit code.
int RunAdminCommand(const Settings& settings, const std::vector<std::string>& args,
                    std::ostream& out, std::ostream& err);

std::string AdminUsage();

}  // namespace backend_server
