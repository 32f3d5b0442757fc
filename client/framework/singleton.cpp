/*
 * Turns a compiler type name into the bare class name, falling back to the raw name if demangling
 * fails.
 */
#include "client/framework/singleton.h"

#include <cxxabi.h>

#include <cstdlib>

std::string SimpleTypeName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  // The demangled buffer comes from malloc and is already copied into name; free accepts null
  // after a failure.
  std::free(demangled);
  // Drop namespaces and enclosing classes: "NetworkBE::CharacterDB" -> "CharacterDB".
  if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
  return name;
}
