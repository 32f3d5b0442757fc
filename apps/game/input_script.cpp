#include "apps/game/input_script.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/engine/clock.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input/pointer_input.h"
#include "platform/engine/input/text_input.h"
#include "platform/engine/render/texture_report.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/widgets/slider.h"
#include "platform/engine/world.h"

namespace {

// The reference screen the script's points are read on (engine units, y up).
constexpr float kScreenWidth = 1080, kScreenHeight = 1920;

// Whether `o` is named by `path`: its own name last, the names of its parents before it, each
// separated by '/' ("UILine2/TouchServer" is the TouchServer under an object UILine2).
bool Named(const engine::GameObject* o, std::string_view path) {
  while (o) {
    const size_t slash = path.rfind('/');
    const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (o->Name() != last) return false;
    if (slash == std::string_view::npos) return true;
    path = path.substr(0, slash);
    o = o->Parent();
  }
  return false;
}

// A NAME in double quotes names the object by the words it shows ("\"Heartcore\"" is the
// card whose label reads Heartcore), for what a player finds by reading, not by place.
bool Quoted(std::string_view name) { return name.size() > 2 && name.front() == '"' && name.back() == '"'; }

bool Matches(const engine::GameObject* o, std::string_view name) {
  if (!Quoted(name)) return Named(o, name);
  const auto* text = o->GetComponent<engine::ui::Text>();
  return text && text->GetText() == name.substr(1, name.size() - 2);
}

engine::GameObject* FindActive(engine::GameObject* o, const std::string& name) {
  if (!o->ActiveInHierarchy() || o->IsDestroying()) return nullptr;
  if (Matches(o, name)) return o;
  for (engine::GameObject* c : o->Children())
    if (engine::GameObject* hit = FindActive(c, name)) return hit;
  return nullptr;
}

engine::GameObject* FindActive(const std::string& name) {
  for (engine::GameObject* r : engine::World::Get().Roots())
    if (engine::GameObject* hit = FindActive(r, name)) return hit;
  return nullptr;
}

// Every active object `name` names, in the order the scene holds them.
void FindAllActive(engine::GameObject* o, const std::string& name, std::vector<engine::GameObject*>& out) {
  if (!o->ActiveInHierarchy() || o->IsDestroying()) return;
  if (Matches(o, name)) out.push_back(o);
  for (engine::GameObject* c : o->Children()) FindAllActive(c, name, out);
}

engine::Vec2 Centre(engine::GameObject* o) {
  engine::Vec3 corners[4];
  o->GetTransform().WorldCorners(corners);
  return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
}

bool FadedOut(const engine::GameObject* o) {
  for (; o; o = o->Parent())
    for (auto* g : o->GetComponents<engine::ui::CanvasGroup>())
      if (g->Enabled() && g->Alpha() <= 0) return true;
  return false;
}

// What a finger could tap among the objects of that name: the first one, in scene order, whose
// centre is on the screen, not faded out, and where a touch lands on it rather than on whatever
// covers it. Several objects share a name (each board object's buttons, pooled copies, the
// same panel on every lane), and a finger only reaches the one on top.
engine::GameObject* FindTouchable(const std::string& name, engine::Vec2& at) {
  std::vector<engine::GameObject*> named;
  for (engine::GameObject* r : engine::World::Get().Roots()) FindAllActive(r, name, named);
  for (engine::GameObject* o : named) {
    const engine::Vec2 c = Centre(o);
    if (c.x < 0 || c.x > kScreenWidth || c.y < 0 || c.y > kScreenHeight || FadedOut(o)) continue;
    engine::GameObject* hit = engine::input::PointerInput::RaycastCanvases(c);
    bool reached = false;
    for (engine::GameObject* h = hit; h && !reached; h = h->Parent()) reached = h == o;
    // A label lets touches through to what it is written on.
    if (Quoted(name))
      for (engine::GameObject* p = o->Parent(); p && !reached; p = p->Parent()) reached = p == hit;
    if (reached) {
      at = c;
      return o;
    }
  }
  return nullptr;
}

void TapAt(engine::Vec2 at, double now) {
  using engine::input::PointerEvent;
  auto& input = engine::input::PointerInput::Get();
  input.Dispatch({PointerEvent::Down, -1, at, now});
  input.Dispatch({PointerEvent::Up, -1, at, now});
}

}  // namespace

bool InputScript::Load(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file);
  if (!in) {
    *error = "cannot read the input script " + file.string();
    return false;
  }
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '\t')) line.pop_back();
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos) continue;
    line.erase(0, start);
    const size_t space = line.find(' ');
    Step s;
    s.verb = line.substr(0, space);
    s.argument = space == std::string::npos ? std::string() : line.substr(space + 1);
    const bool needsArgument = s.verb == "tap" || s.verb == "tapuntil" || s.verb == "type" || s.verb == "wait" || s.verb == "scene" ||
                               s.verb == "sleep" || s.verb == "drag" || s.verb == "shot" || s.verb == "text" || s.verb == "textures" ||
                               s.verb == "press";
    Drag drag;
    double seconds = 0;
    float px = 0, py = 0;
    // "wait NAME SECONDS": the name alone is what is waited for; a quoted name may hold spaces,
    // and the limit follows its closing quote.
    bool badLimit = false;
    const size_t nameEnd = !s.argument.empty() && s.argument.front() == '"' ? s.argument.find('"', 1) : 0;
    if (const size_t cut = s.argument.find(' ', nameEnd == std::string::npos ? 0 : nameEnd);
        s.verb == "wait" && cut != std::string::npos) {
      double limit = 0;
      badLimit = !ParseSleep(s.argument.substr(cut + 1), limit) || limit <= 0;
      s.limitSeconds = limit;
      s.argument.erase(cut);
    }
    if (s.verb == "tapuntil") {
      std::string name, until;
      badLimit = !ParseTapUntil(s.argument, name, until, s.limitSeconds);
      s.argument = name;
      s.until = until;
    }
    if (!(needsArgument || s.verb == "quit" || (s.verb == "release" && s.argument.empty())) ||
        (needsArgument && s.argument.empty()) || badLimit || !NameQuotes(s.argument) ||
        !NameQuotes(s.until.empty() || s.until[0] != '!' ? s.until : s.until.substr(1)) ||
        (s.verb == "drag" && !ParseDrag(s.argument, drag)) ||
        (s.verb == "sleep" && !ParseSleep(s.argument, seconds)) || (s.verb == "press" && !ParsePoint(s.argument, px, py))) {
      *error = file.string() + ":" + std::to_string(number) + ": unknown or incomplete command '" + line + "'";
      return false;
    }
    steps_.push_back(std::move(s));
  }
  return true;
}

bool InputScript::NameQuotes(const std::string& name) {
  if (name.empty() || (name.front() != '"' && name.back() != '"')) return true;
  return Quoted(name);
}

bool InputScript::ParseSleep(const std::string& argument, double& seconds) {
  std::istringstream in(argument);
  double s = 0;
  std::string rest;
  if (!(in >> s) || (in >> rest) || !(s >= 0 && s <= 3600)) return false;
  seconds = s;
  return true;
}

bool InputScript::ParseTapUntil(const std::string& argument, std::string& name, std::string& until, double& limit) {
  std::istringstream in(argument);
  std::string n, u, seconds, rest;
  if (!(in >> n >> u) || (in >> seconds && in >> rest)) return false;
  double l = -1;
  if (!seconds.empty() && (!ParseSleep(seconds, l) || l <= 0)) return false;
  name = n;
  until = u;
  limit = l;
  return true;
}

bool InputScript::ParseDrag(const std::string& argument, Drag& out) {
  std::istringstream in(argument);
  Drag d;
  if (!(in >> d.x1 >> d.y1 >> d.x2 >> d.y2 >> d.seconds)) return false;
  std::string rest;
  if (in >> rest) return false;
  auto onScreen = [](float x, float y) { return x >= 0 && x <= 1080 && y >= 0 && y <= 1920; };
  if (!onScreen(d.x1, d.y1) || !onScreen(d.x2, d.y2) || !(d.seconds >= 0 && d.seconds <= 60)) return false;
  out = d;
  return true;
}

bool InputScript::ParsePoint(const std::string& argument, float& x, float& y) {
  std::istringstream in(argument);
  float px = 0, py = 0;
  std::string rest;
  if (!(in >> px >> py) || (in >> rest) || !(px >= 0 && px <= 1080 && py >= 0 && py <= 1920)) return false;
  x = px;
  y = py;
  return true;
}

bool InputScript::RunDrag(const Step& step) {
  using engine::input::PointerEvent;
  Drag d;
  ParseDrag(step.argument, d);  // checked when the script was read
  // The script reads points off a picture (y down); the pointer speaks the engine's y up.
  const engine::Vec2 from{d.x1, 1920 - d.y1}, to{d.x2, 1920 - d.y2};
  auto& input = engine::input::PointerInput::Get();
  const double now = engine::GetClock().MonotonicSeconds();
  if (dragFrame_ < 0) {
    // Pressed whatever lies there, as a person's finger is: a press on nothing does nothing.
    input.Dispatch({PointerEvent::Down, -1, from, now});
    dragFrame_ = 0;
    return false;
  }
  const int frames = std::max(1, static_cast<int>(d.seconds * 60 + 0.5f));
  const float t = std::min(1.0f, static_cast<float>(++dragFrame_) / static_cast<float>(frames));
  const engine::Vec2 at{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
  input.Dispatch({PointerEvent::Move, -1, at, now});
  if (t < 1.0f) return false;
  input.Dispatch({PointerEvent::Up, -1, to, now});
  dragFrame_ = -1;
  return true;
}

bool InputScript::RunStep(const Step& step) {
  using engine::input::PointerEvent;
  if (step.verb == "tap") {
    engine::Vec2 centre;
    if (!FindTouchable(step.argument, centre)) return false;
    TapAt(centre, engine::GetClock().MonotonicSeconds());
    return true;
  }
  if (step.verb == "tapuntil") {
    // "!NAME": until no active NAME is left (a button that goes once its action is done).
    const bool gone = step.until.size() > 1 && step.until[0] == '!';
    if (gone ? !FindActive(step.until.substr(1)) : FindActive(step.until) != nullptr) {
      lastTap_ = -1;
      return true;
    }
    const double now = engine::GetClock().MonotonicSeconds();
    engine::Vec2 centre;
    if ((lastTap_ >= 0 && now - lastTap_ < 1) || !FindTouchable(step.argument, centre)) return false;
    lastTap_ = now;
    TapAt(centre, now);
    return false;
  }
  if (step.verb == "type") {
    if (!engine::input::TextInput::Get().Focused()) return false;
    engine::input::TextInput::Get().Commit(step.argument);
    return true;
  }
  if (step.verb == "wait") return FindActive(step.argument) != nullptr;
  if (step.verb == "sleep") {
    // Frames of the 60 Hz game clock, so a run at any speed sees the same match time.
    double seconds = 0;
    if (sleepFrames_ < 0) sleepFrames_ = ParseSleep(step.argument, seconds) ? static_cast<int>(seconds * 60) : 0;
    if (sleepFrames_-- > 0) return false;
    sleepFrames_ = -1;
    return true;
  }
  if (step.verb == "drag") return RunDrag(step);
  if (step.verb == "text") {
    const size_t slash = step.argument.find('/');
    engine::GameObject* o = FindActive(step.argument.substr(0, slash));
    if (o && slash != std::string::npos) o = o->Find(step.argument.substr(slash + 1));
    const bool shown = o && o->ActiveInHierarchy();
    auto* text = shown ? o->GetComponent<engine::ui::Text>() : nullptr;
    auto* slider = shown && !text ? o->GetComponent<engine::widgets::Slider>() : nullptr;
    if (!text && !slider) return false;
    // A gauge has no words: its value out of its maximum, as the bar shows it.
    char value[64];
    if (slider) std::snprintf(value, sizeof value, "%g/%g", slider->Value(), slider->MaxValue());
    std::printf("[script] text %s: %s\n", step.argument.c_str(), text ? text->GetText().c_str() : value);
    std::fflush(stdout);
    return true;
  }
  if (step.verb == "press" || step.verb == "release") {
    auto& input = engine::input::PointerInput::Get();
    const double now = engine::GetClock().MonotonicSeconds();
    // One finger: a new press lifts the one still held.
    if (held_) input.Dispatch({PointerEvent::Up, -1, {heldX_, heldY_}, now});
    held_ = false;
    if (step.verb == "release") return true;
    float x = 0, y = 0;
    ParsePoint(step.argument, x, y);  // checked when the script was read
    heldX_ = x;
    heldY_ = 1920 - y;
    input.Dispatch({PointerEvent::Down, -1, {heldX_, heldY_}, now});
    held_ = true;
    return true;
  }
  if (step.verb == "shot") {
    if (shot_ && shot_(step.argument)) {
      std::printf("[script] shot %s\n", step.argument.c_str());
      std::fflush(stdout);
      return true;
    }
    std::fprintf(stderr, "[script] cannot save the frame to %s\n", step.argument.c_str());
    if (quit_) quit_(3);
    return true;
  }
  if (step.verb == "textures") {
    std::ofstream out(step.argument);
    engine::render::WriteTextureReport(out);
    if (out.flush()) {
      std::printf("[script] textures %s\n", step.argument.c_str());
      std::fflush(stdout);
      return true;
    }
    std::fprintf(stderr, "[script] cannot write the texture list to %s\n", step.argument.c_str());
    if (quit_) quit_(3);
    return true;
  }
  if (step.verb == "scene") {
    if (engine::SceneManager::Get().ActiveScene() != step.argument) return false;
    std::printf("[script] scene %s\n", step.argument.c_str());
    std::fflush(stdout);
    return true;
  }
  return true;  // quit is handled by the runner
}

void InputScript::Start(std::function<void(int)> quit, std::function<bool(const std::string&)> shot,
                        double stepTimeoutSeconds) {
  shot_ = std::move(shot);
  quit_ = quit;
  engine::Scheduler::Main().Add(engine::Lifetime::Process(), [this, quit, stepTimeoutSeconds] {
    const double now = engine::GetClock().MonotonicSeconds();
    if (next_ >= steps_.size()) return false;
    if (stepStarted_ < 0) stepStarted_ = now;
    const Step& step = steps_[next_];
    if (step.verb == "quit") {
      quit(0);
      return false;
    }
    if (RunStep(step)) {
      ++next_;
      stepStarted_ = -1;
      return true;
    }
    const double limit = step.limitSeconds > 0 ? step.limitSeconds : stepTimeoutSeconds;
    if (step.verb != "sleep" && dragFrame_ < 0 && now - stepStarted_ > limit) {
      std::fprintf(stderr, "[script] step '%s %s' did not happen in %.0f s\n", step.verb.c_str(), step.argument.c_str(),
                   limit);
      quit(3);
      return false;
    }
    return true;
  });
}
