#pragma once
// The service sends row values with a type tag per value ({"S": "text"}, {"N": "12"},
// {"BOOL": true}, {"NULL": true}, {"M": {...}}, {"L": [...]}), so numbers keep their full
// precision as text and an empty list is told apart from an empty record.
#include "platform/backend/json.h"

namespace backend {

// Plain JSON -> tagged form. Depth is the caller's concern (the server limits it on entry).
Json ToTyped(const Json& value);

// Tagged form -> plain JSON. A value that is not a well-formed tag is passed through as is,
// so a reply that is already plain reads unchanged.
Json FromTyped(const Json& value);

// A row object whose every column is tagged -> plain row.
Json FlattenRow(const Json& row);

// Every element of an array of tagged rows flattened; anything else gives an empty array.
Json FlattenRows(const Json& rows);

// Nesting depth of a JSON value (a scalar is 1), counting no further than limit + 1.
int JsonDepth(const Json& value, int limit);

}  // namespace backend
