/*
 * Lets tests compare callback order across components: entries read "tag:Callback", so several can
 * share one log.
 */
#pragma once
// A component that writes each lifecycle callback it receives into a shared log.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace engine_test {

using Log = std::vector<std::string>;

class Recorder : public engine::Component {
 public:
  Recorder(Log* log, std::string tag) : log_(log), tag_(std::move(tag)) {}
  std::function<void()> on_update;

 protected:
  void Awake() override { Add("Awake"); }
  void OnEnable() override { Add("OnEnable"); }
  void Start() override { Add("Start"); }
  void Update() override {
    // Logged before the hook runs, so whatever the hook causes follows this entry.
    Add("Update");
    if (on_update) on_update();
  }
  void LateUpdate() override { Add("LateUpdate"); }
  void OnDisable() override { Add("OnDisable"); }
  void OnDestroy() override { Add("OnDestroy"); }

 private:
  void Add(const char* what) { log_->push_back(tag_ + ":" + what); }
  // Not owned; must outlive the component, whose OnDestroy still writes here.
  Log* log_;
  std::string tag_;
};

}  // namespace engine_test
