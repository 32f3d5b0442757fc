#pragma once
// The attendance sheet of 20 days: the season's period and title, each day's gold or dia, the
// received stamps, and the highlight on the day that can be received now. A touch on that day
// receives it; the stamp and the toast follow the acknowledged write.
#include <memory>
#include <vector>

#include "client/framework/UI/popup_base.h"
#include "client/shop/daily_check_model.h"
#include "platform/engine/ui/text.h"
#include "platform/task/task.h"

class PopupSubDailyCheck : public PopupSub {
 public:
  const char* TypeName() const override { return "PopupSubDailyCheck"; }
  engine::Weak<engine::GameObject> Slots, Btn_Close;
  engine::Weak<engine::ui::Text> txt_Period, txt_Title, txt_Close;

  PopupSubDailyCheck();
  ~PopupSubDailyCheck() override;
  void Initialize() override;
  void Show(const PopupData& data) override;
  void TryReceive(int day);

  DailyCheckModel* Model() const { return model_.get(); }
  engine::GameObject* Slot(int day) const;

 private:
  void Refresh();
  task::Task<void> Stamp(int day);
  std::vector<engine::Weak<engine::GameObject>> slots_;
  std::unique_ptr<DailyCheckModel> model_;
  bool built_ = false;
};
