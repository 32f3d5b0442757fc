#pragma once
// The deep board-like hierarchy both engine benchmarks measure: a 6-level UI tree of 2,101
// rect objects (a root, then 4, 16, 80, 400 and 1,600 per level) where every inner level is a
// vertical or horizontal layout group arranging its children. Each frame the level-1 panels
// slide and every leaf turns a little, so every world transform changes while no layout
// input does.
#include <cmath>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/widgets/layout.h"

namespace bench {

class DeepUiTree {
 public:
  static constexpr int kBranching[5] = {4, 4, 5, 5, 4};

  // Builds the tree under `parent` (a 1080 x 1920 rect); leaves get an Image when asked.
  DeepUiTree(engine::GameObject* parent, bool leaf_images) {
    root_ = engine::GameObject::Create("DeepTree", parent);
    root_->GetTransform().SetAnchors({0, 0}, {1, 1});
    root_->GetTransform().SetSizeDelta({0, 0});
    all_.push_back(root_);
    Grow(root_, 0, leaf_images);
  }

  engine::GameObject* Root() const { return root_; }
  size_t Count() const { return all_.size(); }

  void Move() {
    ++frame_;
    const float t = static_cast<float>(frame_);
    for (size_t i = 0; i < panels_.size(); ++i)
      panels_[i]->GetTransform().SetAnchoredPosition({20 * std::sin(t * 0.05f + i), 15 * std::cos(t * 0.04f + i)});
    for (engine::GameObject* leaf : leaves_) leaf->GetTransform().SetLocalEuler({0, 0, std::fmod(t, 360.f)});
  }

  // Reads every object's world corners, as hit tests and drawing do; returns a checksum.
  float ReadAll() const {
    float sum = 0;
    engine::Vec3 corners[4];
    for (engine::GameObject* o : all_) {
      o->GetTransform().WorldCorners(corners);
      sum += corners[0].x + corners[2].y;
    }
    return sum;
  }

 private:
  void Grow(engine::GameObject* node, int level, bool leaf_images) {
    if (level == 5) {
      leaves_.push_back(node);
      if (leaf_images) node->AddComponent<engine::ui::Image>()->SetColor({0.3f, 0.6f, 0.9f, 1});
      return;
    }
    if (level == 0) {
      // The panels sit side by side by hand, so moving them is no layout input.
      for (int i = 0; i < kBranching[0]; ++i) {
        engine::GameObject* panel = engine::GameObject::Create("Panel", node);
        engine::Transform& t = panel->GetTransform();
        t.SetAnchors({0.25f * i, 0}, {0.25f * (i + 1), 1});
        t.SetSizeDelta({-8, -8});
        panels_.push_back(panel);
        all_.push_back(panel);
        Grow(panel, 1, leaf_images);
      }
      return;
    }
    engine::widgets::HorizontalOrVerticalLayoutGroup* group;
    if (level % 2) group = node->AddComponent<engine::widgets::VerticalLayoutGroup>();
    else group = node->AddComponent<engine::widgets::HorizontalLayoutGroup>();
    group->child_control_width = group->child_control_height = true;
    group->child_force_expand_width = group->child_force_expand_height = true;
    group->spacing = 2;
    group->padding = {2, 2, 2, 2};
    for (int i = 0; i < kBranching[level]; ++i) {
      engine::GameObject* child = engine::GameObject::Create("Node", node);
      child->GetTransform().SetSizeDelta({10, 10});
      all_.push_back(child);
      Grow(child, level + 1, leaf_images);
    }
  }

  engine::GameObject* root_;
  std::vector<engine::GameObject*> all_, panels_, leaves_;
  int frame_ = 0;
};

}  // namespace bench
