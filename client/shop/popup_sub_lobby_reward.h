#pragma once
// The reward reveal: the closed box; a touch shakes and bursts it, then the rewards fly one by
// one into a two-column grid that scrolls up as it fills (dia and gold first, as rolled), and
// the close button shows once the last one has landed.
#include <string>
#include <vector>

#include "client/data/backend_records.h"
#include "client/framework/UI/popup_base.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/task/task.h"

class PopupSubLobbyReward : public PopupSub {
 public:
  const char* TypeName() const override { return "PopupSubLobbyReward"; }
  static constexpr int COLUMNS = 2;
  static constexpr int VISIBLE_ROWS = 3;
  static constexpr float CELL_HEIGHT = 330.f;
  static constexpr float UP_SCALE = 2.5f;

  engine::Weak<engine::GameObject> go_BoxWindow, btn_Open, go_CardWindow, btn_Close, tf_Circle, Content, tf_AppearLoc;
  engine::Weak<engine::ui::Image> img_Box;
  engine::Weak<engine::ui::Text> txt_Title, txt_Open, txt_Close;

  // The rewards the box holds and the box's sprite name (empty: the default box).
  struct Args {
    static constexpr PopupStyle kStyle = PopupStyle::SubLobbyCardReward;
    std::vector<RewardElementDB> rewards;
    std::string sprite;
  };

  void Initialize() override;
  void Show(const PopupData& data) override;
  void OnClickOpenBtn();

  // What the reveal has reached (tests).
  int Landed() const { return landed_; }
  bool Finished() const { return finished_; }
  int ShownViews() const;
  float ContentOffset() const;

  // The text under a reward: "x5" for cards (with the exchange mark beyond the grade's last
  // level), "120 Gold" for gold and dia.
  static std::string AmountText(const RewardElementDB& reward, bool overMax);

 private:
  task::Task<void> Reveal();
  void SetReward(engine::GameObject* view, const RewardElementDB& reward);
  engine::GameObject* View(int index) const;
  engine::Vec2 Home(int index) const;

  std::vector<RewardElementDB> rewards_;
  std::vector<engine::Weak<engine::GameObject>> views_;
  int landed_ = 0;
  bool opened_ = false, finished_ = false, built_ = false;
};
