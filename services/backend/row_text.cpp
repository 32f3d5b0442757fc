/*
 * Cuts a JSON object's text into its top-level members and joins members back into text without
 * parsing their values. SplitRow walks the text once with the Skip helpers, each of which moves
 * the shared index past one element. MergeRow then writes the untouched members back byte for
 * byte. The members' views point into the text that was split, so that text must outlive them.
 */
#include "services/backend/row_text.h"

#include "platform/backend/json.h"

namespace backend_server {
namespace {

void SkipSpace(std::string_view t, size_t& i) {
  while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\n' || t[i] == '\r')) ++i;
}

// Past the closing quote of the string starting at t[i] == '"'; false when it never closes.
bool SkipString(std::string_view t, size_t& i) {
  for (++i; i < t.size(); ++i) {
    // Steps over the escaped character as well, so that \" does not end the string.
    if (t[i] == '\\') ++i;
    else if (t[i] == '"') {
      ++i;
      return true;
    }
  }
  return false;
}

// Past one value: a string, a nested object or array, or a scalar.
bool SkipValue(std::string_view t, size_t& i) {
  if (i >= t.size()) return false;
  if (t[i] == '"') return SkipString(t, i);
  if (t[i] == '{' || t[i] == '[') {
    // Braces and brackets share one counter and need not match in kind. Strings are skipped whole,
    // so a brace inside one is not counted.
    int depth = 0;
    while (i < t.size()) {
      const char c = t[i];
      if (c == '"') {
        if (!SkipString(t, i)) return false;
        continue;
      }
      if (c == '{' || c == '[') ++depth;
      else if ((c == '}' || c == ']') && --depth == 0) {
        ++i;
        return true;
      }
      ++i;
    }
    return false;
  }
  const size_t start = i;
  while (i < t.size() && t[i] != ',' && t[i] != '}' && t[i] != ']' && t[i] != ' ' &&
         t[i] != '\t' && t[i] != '\n' && t[i] != '\r')
    ++i;
  // No character before the delimiter means that the value is missing, as in {"a":}.
  return i > start;
}

}  // namespace

bool SplitRow(std::string_view t, std::vector<RowMember>* out) {
  out->clear();
  size_t i = 0;
  SkipSpace(t, i);
  if (i >= t.size() || t[i] != '{') return false;
  ++i;
  SkipSpace(t, i);
  if (i < t.size() && t[i] == '}') {
    ++i;
    SkipSpace(t, i);
    return i == t.size();
  }
  for (;;) {
    SkipSpace(t, i);
    if (i >= t.size() || t[i] != '"') return false;
    const size_t key_start = i;
    if (!SkipString(t, i)) return false;
    RowMember m;
    m.key = t.substr(key_start, i - key_start);
    if (m.key.find('\\') == std::string_view::npos) {
      // A key without a backslash is its own name once the quotes are off; only the others pay for
      // a JSON parse.
      m.name.assign(m.key.substr(1, m.key.size() - 2));
    } else {
      const backend::Json name = backend::Json::parse(m.key, nullptr, false);
      if (!name.is_string()) return false;
      m.name = name.get<std::string>();
    }
    SkipSpace(t, i);
    if (i >= t.size() || t[i] != ':') return false;
    ++i;
    SkipSpace(t, i);
    const size_t value_start = i;
    if (!SkipValue(t, i)) return false;
    m.value = t.substr(value_start, i - value_start);
    out->push_back(std::move(m));
    SkipSpace(t, i);
    if (i >= t.size()) return false;
    // The loop then demands another key, so a trailing comma makes the split fail.
    if (t[i] == ',') {
      ++i;
      continue;
    }
    if (t[i] != '}') return false;
    ++i;
    SkipSpace(t, i);
    return i == t.size();
  }
}

// Each name may stand only once in changes: the search below stops at the first match, and a
// second entry would be appended as a new column.
std::string MergeRow(const std::vector<RowMember>& stored,
                     const std::vector<std::pair<std::string, std::string>>& changes) {
  // Only a size to reserve: a replaced column is counted with its old and its new value. The 4
  // covers a new key's quotes, colon and comma.
  size_t size = 2;
  for (const auto& m : stored) size += m.key.size() + m.value.size() + 2;
  for (const auto& [name, value] : changes) size += name.size() + value.size() + 4;
  std::string out;
  out.reserve(size);
  out += '{';
  std::vector<bool> placed(changes.size(), false);
  auto member = [&out](std::string_view key, std::string_view value) {
    // The opening brace is already in out, so a size above 1 means that a member precedes this
    // one.
    if (out.size() > 1) out += ',';
    out.append(key);
    out += ':';
    out.append(value);
  };
  for (const auto& m : stored) {
    size_t c = 0;
    while (c < changes.size() && changes[c].first != m.name) ++c;
    if (c == changes.size()) {
      member(m.key, m.value);
    } else {
      member(m.key, changes[c].second);
      placed[c] = true;
    }
  }
  for (size_t c = 0; c < changes.size(); ++c) {
    // A new name is unescaped text, and dump adds its quotes and escapes; the value is JSON text
    // already and goes in as it is.
    if (!placed[c]) member(backend::Json(changes[c].first).dump(), changes[c].second);
  }
  out += '}';
  return out;
}

}  // namespace backend_server
