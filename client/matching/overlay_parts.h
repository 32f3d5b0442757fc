#pragma once
// What the overlay's files share: a bound part the template lacks is skipped, and the string
// table's text of an id.
#include <string>

#include "client/data/str_meta.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"

namespace matching_ui {

inline void SetActive(const engine::Weak<engine::GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}
template <class T>
void SetActive(const engine::Weak<T>& c, bool on) {
  if (c) c->Owner()->SetActive(on);
}
inline std::string Str(const char* id) { return StrMeta::Get(id); }

}  // namespace matching_ui
