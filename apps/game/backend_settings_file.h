#pragma once
// The client settings of a running backend, read from the file given with --backend.
#include <filesystem>
#include <string>

#include "platform/backend/client_settings.h"

// Fills host, port, app_id, signature_key, use_tls and tls_ca_file from `path`. False with a
// message naming the file and the field when a field is missing, of the wrong type or unusable.
bool ReadBackendSettingsFile(const std::filesystem::path& path, backend::ClientSettings* out,
                             std::string* error);
