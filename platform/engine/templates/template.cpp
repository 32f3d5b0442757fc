/*
 * Parses JSON into a tree of template nodes, builds live objects from such a tree, and duplicates
 * live objects. Both ways of building work in two passes: first the whole tree is created under an
 * inactive root, then references between objects are bound, and last the root gets its active
 * state. The properties each component was made from are remembered in a process-wide table, so
 * that a later duplicate can read them again if its class has no copy function.
 */
#include "platform/engine/templates/template.h"

#include <unordered_map>

#include "platform/engine/game_object.h"
#include "platform/engine/templates/component_registry.h"
#include "platform/log/log.h"

namespace engine {

namespace {

using nlohmann::json;

// One instance serves the whole recursion, so the node count covers the tree and not a single
// branch.
struct ParseState {
  std::string source;
  size_t nodes = 0;
  bool too_big = false;
};

void Warn(const ParseState& st, const std::string& where, const std::string& what) {
  slog::Warn("[templates] " + st.source + " " + where + ": " + what);
}

bool ReadVec2(const json& obj, const char* key, Vec2& out, const ParseState& st, const std::string& where) {
  auto it = obj.find(key);
  if (it == obj.end()) return false;
  if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
    Warn(st, where, std::string("'") + key + "' is not [x, y]; default kept");
    return false;
  }
  out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
  return true;
}

bool ReadVec3(const json& obj, const char* key, Vec3& out, const ParseState& st, const std::string& where) {
  auto it = obj.find(key);
  if (it == obj.end()) return false;
  bool ok = it->is_array() && (it->size() == 2 || it->size() == 3);
  for (size_t i = 0; ok && i < it->size(); ++i) ok = (*it)[i].is_number();
  if (!ok) {
    Warn(st, where, std::string("'") + key + "' is not [x, y, z]; default kept");
    return false;
  }
  // With two numbers the old z stays, so a "scale" of [2, 2] keeps the node's default z scale.
  out = {(*it)[0].get<float>(), (*it)[1].get<float>(), it->size() == 3 ? (*it)[2].get<float>() : out.z};
  return true;
}

// False makes the parent drop this node with its subtree, while a problem in a single field only
// warns and leaves that field at its default. The where text is the parent's path, so messages
// name places such as "/Popup/Panel".
bool ParseNode(const json& j, TemplateNode& node, int depth, ParseState& st, const std::string& where) {
  if (!j.is_object()) {
    Warn(st, where, "node is not an object; skipped");
    return false;
  }
  // The root has depth 0, so nesting may go kMaxTemplateDepth levels below it. The counter is
  // raised before the test, so exactly kMaxTemplateNodes nodes fit. Passing either limit ends the
  // children loops still running, and the nodes parsed so far are kept.
  if (depth > kMaxTemplateDepth || ++st.nodes > kMaxTemplateNodes) {
    if (!st.too_big) Warn(st, where, "template too deep or too large; rest skipped");
    st.too_big = true;
    return false;
  }
  if (auto it = j.find("name"); it != j.end()) {
    if (it->is_string()) node.name = it->get<std::string>();
    else Warn(st, where, "'name' is not a text");
  }
  const std::string here = where + "/" + node.name;
  if (auto it = j.find("tag"); it != j.end()) {
    if (it->is_string()) node.tag = it->get<std::string>();
    else Warn(st, here, "'tag' is not a text");
  }
  if (auto it = j.find("active"); it != j.end()) {
    if (it->is_boolean()) node.active = it->get<bool>();
    else Warn(st, here, "'active' is not a boolean");
  }
  if (auto it = j.find("rect"); it != j.end()) {
    if (it->is_object()) {
      node.rect = true;
      ReadVec2(*it, "anchorMin", node.anchor_min, st, here);
      ReadVec2(*it, "anchorMax", node.anchor_max, st, here);
      ReadVec2(*it, "pivot", node.pivot, st, here);
      ReadVec2(*it, "anchoredPosition", node.anchored, st, here);
      ReadVec2(*it, "sizeDelta", node.size_delta, st, here);
    } else {
      Warn(st, here, "'rect' is not an object");
    }
  }
  ReadVec3(j, "position", node.position, st, here);
  ReadVec3(j, "rotation", node.rotation, st, here);
  ReadVec3(j, "scale", node.scale, st, here);

  if (auto it = j.find("components"); it != j.end()) {
    if (!it->is_array()) {
      Warn(st, here, "'components' is not a list");
    } else {
      for (const auto& cj : *it) {
        auto type = cj.is_object() ? cj.find("type") : cj.end();
        if (!cj.is_object() || type == cj.end() || !type->is_string()) {
          Warn(st, here, "component without a type; skipped");
          continue;
        }
        TemplateComponent c;
        c.type = type->get<std::string>();
        // Looked up once at parse time, so a class must be registered before its templates are
        // parsed; building instances later uses this pointer directly.
        c.cls = ComponentRegistry::Get().Find(c.type);
        if (!c.cls) {
          Warn(st, here, "unknown component '" + c.type + "'; skipped");
          continue;
        }
        if (auto p = cj.find("properties"); p != cj.end()) {
          if (p->is_object()) c.properties = *p;
          else Warn(st, here, "properties of '" + c.type + "' are not an object; defaults kept");
        }
        node.components.push_back(std::move(c));
      }
    }
  }
  if (auto it = j.find("children"); it != j.end()) {
    if (!it->is_array()) {
      Warn(st, here, "'children' is not a list");
    } else {
      for (const auto& cj : *it) {
        if (st.too_big) break;
        TemplateNode child;
        if (ParseNode(cj, child, depth + 1, st, here)) node.children.push_back(std::move(child));
      }
    }
  }
  return true;
}

// Properties each instantiated component was made from, for duplicates of classes that have
// no writer. Keyed by component handle; dropped when the owning object goes.
struct SourceProps {
  // Compared with the handle's generation, so an entry left under the same index by another
  // component is not mistaken for this one's.
  uint32_t generation;
  std::shared_ptr<const json> props;
};
std::unordered_map<uint32_t, SourceProps>& SourceTable() {
  static std::unordered_map<uint32_t, SourceProps> table;
  return table;
}

// The destruction hook clears the entries of all components on the owner, so it is added only
// while no other component there has an entry.
void RememberProps(GameObject* owner, Component* c, std::shared_ptr<const json> props) {
  Handle h = c->GetHandle();
  bool first = true;
  for (size_t i = 0; i < owner->ComponentCount(); ++i) {
    Component* other = owner->ComponentAt(i);
    if (other != c && SourceTable().count(other->GetHandle().index)) first = false;
  }
  SourceTable()[h.index] = {h.generation, std::move(props)};
  if (first) {
    owner->OnDestroyed([owner] {
      // Runs during teardown while the object is still allocated.
      for (size_t i = 0; i < owner->ComponentCount(); ++i) {
        Handle ch = owner->ComponentAt(i)->GetHandle();
        auto it = SourceTable().find(ch.index);
        if (it != SourceTable().end() && it->second.generation == ch.generation) SourceTable().erase(it);
      }
    });
  }
}

std::shared_ptr<const json> RecalledProps(const Component& c) {
  Handle h = c.GetHandle();
  auto it = SourceTable().find(h.index);
  if (it == SourceTable().end() || it->second.generation != h.generation) return nullptr;
  return it->second.props;
}

// A path with a slash is looked up from the root, first as written and then without the root's own
// name: under root "Popup", "Popup/Panel/Title" is retried as "Panel/Title". A plain name is
// searched below the component's own object first, so a near match wins over one elsewhere in the
// tree. An empty path or "." means the object itself.
GameObject* ResolveBindPath(GameObject* root, GameObject* self, const std::string& path) {
  if (path.empty() || path == ".") return self;
  if (path.find('/') != std::string::npos) {
    if (GameObject* g = root->Find(path)) return g;
    // Paths may also start with the root's own name.
    std::string prefix = root->Name() + "/";
    if (path.rfind(prefix, 0) == 0) return root->Find(path.substr(prefix.size()));
    return nullptr;
  }
  if (GameObject* g = self->FindDeep(path)) return g;
  if (root->Name() == path) return root;
  return root->FindDeep(path);
}

// Carries a new component to the binding pass. The spec pointer refers into the template, which
// must stay alive until that pass ends.
struct Built {
  Component* component;
  const TemplateComponent* spec;
  std::shared_ptr<const json> props;
};

// A node under a rect parent is laid out as a rect even without its own "rect" block, using the
// node's default anchors and size. For a rect, x and y of "position" have no effect and only z is
// used.
void ApplyTransform(GameObject* go, const TemplateNode& n, bool parent_rect) {
  Transform& t = go->GetTransform();
  if (n.rect || parent_rect) {
    t.SetAnchors(n.anchor_min, n.anchor_max);
    t.SetPivot(n.pivot);
    t.SetSizeDelta(n.size_delta);
    t.SetAnchoredPosition(n.anchored);
    if (n.position.z != 0) {
      Vec3 p = t.LocalPosition();
      t.SetLocalPosition({p.x, p.y, n.position.z});
      // Applied again so that the anchored position, not the local position just written, decides
      // x and y.
      t.SetAnchoredPosition(n.anchored);
    }
  } else {
    t.SetLocalPosition(n.position);
  }
  t.SetLocalEuler(n.rotation);
  t.SetLocalScale(n.scale);
}

// Creates parents before children and reads plain properties on the way. Binds have to wait, since
// a path may name an object that is not built yet.
GameObject* BuildNode(const TemplateNode& n, GameObject* parent, bool is_root, const std::string& source,
                      std::vector<Built>& built) {
  GameObject* go = GameObject::Create(n.name, parent);
  // The root stays inactive until the whole tree is built and bound, so every Awake sees
  // its fields set.
  go->SetActive(is_root ? false : n.active);
  if (!n.tag.empty()) go->SetTag(n.tag);
  ApplyTransform(go, n, parent && parent->GetTransform().IsRect());
  for (const auto& spec : n.components) {
    Component* c = go->AddComponentPtr(spec.cls->factory());
    // The reader only refers to its JSON, and RememberProps keeps it after this call, so each
    // component gets its own shared copy instead of a pointer into the template.
    auto props = std::make_shared<const json>(spec.properties);
    if (spec.cls->read) spec.cls->read(*c, PropertyReader(*props, source + ": " + n.name + "." + spec.type, !spec.reported));
    built.push_back({c, &spec, props});
  }
  for (const auto& child : n.children) BuildNode(child, go, false, source, built);
  return go;
}

}  // namespace

TemplatePtr ParseTemplateJson(const json& j, std::string source) {
  if (!j.is_object()) {
    slog::Warn("[templates] " + source + ": root is not an object");
    return nullptr;
  }
  auto t = std::make_shared<Template>();
  t->source = std::move(source);
  // Taken from t->source because the parameter has already been moved from.
  ParseState st{t->source};
  if (!ParseNode(j, t->root, 0, st, "")) return nullptr;
  return t;
}

TemplatePtr ParseTemplate(std::string_view text, std::string source) {
  json j = json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded()) {
    slog::Warn("[templates] " + source + ": not valid JSON");
    return nullptr;
  }
  return ParseTemplateJson(j, std::move(source));
}

GameObject* InstantiateTemplate(const Template& tmpl, GameObject* parent) {
  std::vector<Built> built;
  GameObject* root = BuildNode(tmpl.root, parent, true, tmpl.source, built);
  for (auto& b : built) {
    GameObject* self = b.component->Owner();
    for (const BindEntry& bind : b.spec->cls->binds) {
      const json* given = nullptr;
      if (auto it = b.props->find(bind.field); it != b.props->end()) given = &*it;
      std::vector<GameObject*> targets;
      if (bind.is_list) {
        if (!given) continue;  // lists are named explicitly
        if (!given->is_array()) {
          if (!b.spec->reported) slog::Warn("[templates] " + tmpl.source + ": bind '" + bind.field + "' is not a list of paths");
          continue;
        }
        for (const auto& e : *given) {
          GameObject* t = e.is_string() ? ResolveBindPath(root, self, e.get<std::string>()) : nullptr;
          if (!t && !b.spec->reported)
            slog::Warn("[templates] " + tmpl.source + ": bind '" + bind.field + "' entry not found");
          // A miss stays in the list as null, so positions match the template: ["A", "gone", "C"]
          // gives three targets with the second one null.
          targets.push_back(t);
        }
      } else {
        if (given && !given->is_string() && !given->is_null()) {
          if (!b.spec->reported) slog::Warn("[templates] " + tmpl.source + ": bind '" + bind.field + "' is not a path");
          // A value of the wrong type counts as absent, so the default path, if there is one,
          // applies.
          given = nullptr;
        }
        if (given && given->is_null()) continue;  // explicitly unbound
        if (!given && !bind.default_path) continue;
        const std::string path = given ? given->get<std::string>() : *bind.default_path;
        GameObject* t = ResolveBindPath(root, self, path);
        if (!t) {
          // A default name that is absent is normal for optional parts; a named path is not.
          if (given && !b.spec->reported)
            slog::Warn("[templates] " + tmpl.source + ": bind '" + bind.field + "' -> '" + path + "' not found");
          continue;
        }
        targets.push_back(t);
      }
      // Reached with one found target or with a whole list, which may be empty. The continue
      // statements above skip the call and leave the field as it was.
      bind.assign(*b.component, targets);
    }
    RememberProps(self, b.component, b.props);
    // Set after the entry's first instance, so later instances do not repeat its warnings.
    b.spec->reported = true;
  }
  root->SetActive(tmpl.root.active);
  return root;
}

namespace {

struct CopyPair {
  const Component* from;
  Component* to;
  const ComponentType* cls;
};

// Copies one live object and its subtree, recording old to new objects in map and component pairs
// in pairs. Bound references are left for the caller, as their targets may not be copied yet.
GameObject* CopyNode(GameObject* live, GameObject* parent, bool is_root, std::unordered_map<GameObject*, GameObject*>& map,
                     std::vector<CopyPair>& pairs) {
  GameObject* go = GameObject::Create(live->Name(), parent);
  go->SetActive(is_root ? false : live->ActiveSelf());
  go->SetTag(live->Tag());
  map[live] = go;
  const Transform& from = live->GetTransform();
  Transform& to = go->GetTransform();
  if (from.IsRect()) {
    to.SetAnchors(from.AnchorMin(), from.AnchorMax());
    to.SetPivot(from.Pivot());
    to.SetSizeDelta(from.SizeDelta());
    Vec3 p = to.LocalPosition();
    to.SetLocalPosition({p.x, p.y, from.LocalPosition().z});
    to.SetAnchoredPosition(from.AnchoredPosition());
  } else {
    to.SetIsRect(false);
    to.SetLocalPosition(from.LocalPosition());
  }
  to.SetLocalEuler(from.LocalEuler());
  to.SetLocalScale(from.LocalScale());

  for (size_t i = 0; i < live->ComponentCount(); ++i) {
    Component* c = live->ComponentAt(i);
    if (!c || c->IsDestroying()) continue;
    const ComponentType* cls = ComponentRegistry::Get().FindFor(*c);
    if (!cls) {
      slog::Warn("[templates] duplicate of '" + live->Name() + "': a component class is not registered; skipped");
      continue;
    }
    std::shared_ptr<const json> props = RecalledProps(*c);
    if (!props) props = std::make_shared<const json>(json::object());
    Component* copy = go->AddComponentPtr(cls->factory());
    // With a copy function the live component is the source. Otherwise the remembered template
    // properties are read again, so values changed at run time start over from the template.
    if (cls->copy) cls->copy(*c, *copy);
    else if (cls->read) cls->read(*copy, PropertyReader(*props, "duplicate of " + live->Name() + "." + cls->name, false));
    copy->SetEnabled(c->Enabled());
    // Remembered for the copy too, so a duplicate of a duplicate finds the same properties.
    RememberProps(go, copy, props);
    pairs.push_back({c, copy, cls});
  }
  for (GameObject* child : live->Children())
    if (!child->IsDestroying()) CopyNode(child, go, false, map, pairs);
  return go;
}

}  // namespace

GameObject* Instantiate(GameObject* live, GameObject* parent) {
  if (!live || live->IsDestroying()) {
    slog::Warn("[templates] Instantiate of a missing object");
    return nullptr;
  }
  std::unordered_map<GameObject*, GameObject*> map;
  std::vector<CopyPair> pairs;
  GameObject* root = CopyNode(live, parent, true, map, pairs);
  // Targets inside the duplicated tree become their copies; targets outside it stay the same
  // object, so the duplicate shares them with the original.
  auto remap = [&map](GameObject* target) -> GameObject* {
    if (!target) return nullptr;
    auto it = map.find(target);
    return it == map.end() ? target : it->second;
  };
  // Needs the finished map, and runs before activation so that the copies have their references by
  // then.
  for (auto& p : pairs)
    for (const BindEntry& bind : p.cls->binds) bind.copy(*p.from, *p.to, remap);
  root->SetActive(live->ActiveSelf());
  return root;
}

}  // namespace engine
