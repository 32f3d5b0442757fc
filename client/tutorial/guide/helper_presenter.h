#pragma once
// The Demon's running hints: a remark when SP is full and another when it has stayed full for
// 10 s, one the first time the credit passes each threshold, and every in-match system message,
// written into the small box on the Demon hand (its last few lines).
#include <cstdint>
#include <string>
#include <vector>

#include "client/match/flow/match_guidance.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/text.h"
#include "platform/rx/disposable.h"

class MatchPresenterLink;
class SkylatchMain;

class HelperView : public engine::Component {
 public:
  const char* TypeName() const override { return "HelperView"; }
  engine::Weak<engine::ui::Text> HelpText;
  void UpdateText(const std::string& text) {
    if (HelpText) HelpText->SetText(text);
  }
};

class HelperPresenter : public engine::Component, public MatchHelperLink {
 public:
  const char* TypeName() const override { return "HelperPresenter"; }

  static constexpr double kIdleSeconds = 10;
  static constexpr int64_t kSpFull = 10000001, kSpIdle = 10000002;
  // Credit thresholds with their hints, ascending.
  static constexpr int32_t kCreditSteps[] = {10, 30, 50, 70, 100};
  static constexpr int64_t kCreditHints[] = {10000003, 10000004, 10000005, 10000006, 10000007};

  void Init(SkylatchMain* root, MatchPresenterLink* presenter);
  // Binds the box (only for a Demon player) and starts the watches.
  void Load(HelperView* view);
  // The box on the Demon hand's hint object (made there when the template has none).
  void Load(engine::GameObject* box) override;
  void AddString(int64_t id);
  void AddString(const std::string& text);

  const std::vector<std::string>& Lines() const { return listString; }
  int32_t PrevCredit() const { return prevCredit; }

 private:
  void UpdateActionPoint(int32_t ap, int32_t max);
  void UpdateCredit(int32_t credit);
  void UpdateString();

  engine::Weak<HelperView> m_HelperView;
  MatchPresenterLink* m_Manager = nullptr;
  SkylatchMain* m_MainGame = nullptr;
  std::vector<std::string> listString;
  int32_t prevCredit = 0;
  rx::Disposable disposeActionPoint;
  int64_t prevTimeTick = 0;
  bool loaded_ = false;
};
