/*
 * Declares a caption component and the view that holds a list of them. Each caption takes one
 * OpeningData row and an end callback without arguments; the view takes the whole set of rows and
 * a callback that receives an int64_t. Targets are held through weak handles, so a destroyed
 * object reads as null instead of dangling.
 */
#pragma once
// The opening's captions: one component per caption, played in screen order as one block.
#include <functional>
#include <vector>

#include "client/data/small_meta_data.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/rx/disposable.h"
#include "platform/task/cancellation.h"
#include "platform/task/task.h"

class OpeningTextComponent : public engine::Component {
 public:
  const char* TypeName() const override { return "OpeningTextComponent"; }
  engine::Weak<engine::GameObject> TextBox;
  engine::Weak<engine::ui::Text> text;
  engine::Weak<engine::ui::Image> shadow;

  void Init(const OpeningData& row, std::function<void()> endAction);
  void Play();
  void Skip();
  void Hide();
  void SetAlpha(float ease);
  void Cancel();
  bool IsShown() const;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void TakeDesignedAlpha();
  // Static, with a weak handle in place of `this`: the task can be suspended when the component is
  // destroyed, and its frame must not hold a raw pointer then.
  static task::Task<> Run(engine::Weak<OpeningTextComponent> self, task::CancellationToken token);
  std::function<void()> m_EndAction;
  float speedSec = 0, delaySec = 0;
  float maxShadowAlpha = 1, maxTextAlpha = 1;
  bool designTaken_ = false;
  task::CancellationTokenSource s_cts;     // the running fade
  task::CancellationTokenSource routine_;  // the running routine
  rx::Disposable disposable;
};

class OpeningTextView : public engine::Component {
 public:
  const char* TypeName() const override { return "OpeningTextView"; }
  // Weak entries: a caption destroyed on its own stays in the list as a null handle, so its
  // position still counts.
  std::vector<engine::Weak<OpeningTextComponent>> openingTextComponentList;
  engine::Weak<engine::GameObject> Text;
  int32_t openingIndex = 0;
  bool IsPlay = false;
  int64_t lastOpeningDataId = 0;

  void Init(const std::vector<OpeningData>& talkRows, std::function<void(int64_t)> endAction);
  void Play();
  void Skip();
  void OnNextText();
  void Hide();

 private:
  void Gather();
  OpeningTextComponent* At(int32_t i) const;
  bool IsActiveAt(int32_t i) const;
  std::function<void(int64_t)> m_EndAction;
};
