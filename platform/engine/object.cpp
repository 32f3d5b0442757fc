#include "platform/engine/object.h"

#include <cassert>
#include <vector>

namespace engine {
namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 0;
};

// Main-thread only, like every engine object.
struct Table {
  std::vector<Slot> slots;
  std::vector<uint32_t> free;
  size_t live = 0;
};

// Never destroyed: objects still in the world when the process exits are freed by the
// world's own static destructor, which may run after this one would have.
Table& GetTable() {
  static Table* table = new Table;
  return *table;
}

}  // namespace

Object::Object() {
  Table& t = GetTable();
  uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back({});
  }
  Slot& slot = t.slots[index];
  slot.generation = slot.generation + 1 == 0 ? 1 : slot.generation + 1;
  slot.object = this;
  handle_ = {index, slot.generation};
  ++t.live;
}

Object::~Object() {
  Table& t = GetTable();
  Slot& slot = t.slots[handle_.index];
  assert(slot.object == this);
  slot.object = nullptr;
  ++slot.generation;  // every outstanding handle now reads empty
  if (slot.generation == 0) slot.generation = 1;
  t.free.push_back(handle_.index);
  --t.live;
}

Object* Object::Resolve(Handle handle) {
  if (!handle) return nullptr;
  Table& t = GetTable();
  if (handle.index >= t.slots.size()) return nullptr;
  const Slot& slot = t.slots[handle.index];
  return slot.generation == handle.generation ? slot.object : nullptr;
}

size_t Object::LiveCount() { return GetTable().live; }

}  // namespace engine
