#pragma once
// One card as the lobby shows it: its element frame and category pictogram, cost, name, level
// and the progress towards the next level, and the support marker on the deck page.
#include <functional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/task/task.h"

class CardData;
class MetaDataManager;
class AccountData;

class CardTile : public engine::Component {
 public:
  const char* TypeName() const override { return "CardTile"; }
  static constexpr const char* Template = "UI/Lobby/CardTile";

  engine::Weak<engine::ui::Image> img_Frame;
  engine::Weak<engine::ui::Image> img_Icon;
  engine::Weak<engine::ui::Text> txt_Cost;
  engine::Weak<engine::ui::Text> txt_Name;
  engine::Weak<engine::ui::Text> txt_Level;
  engine::Weak<engine::ui::Text> txt_Progress;
  engine::Weak<engine::ui::Image> img_Gauge;
  engine::Weak<engine::GameObject> obj_Support;
  engine::Weak<engine::ui::Text> txt_Support;
  engine::Weak<engine::GameObject> obj_Empty;
  engine::Weak<engine::ui::Image> img_Splash;

  // Shows the card at the level the account owns it; a null card shows the empty slot.
  void Set(const CardData* card, MetaDataManager& meta, AccountData& account);
  void SetSupportMarker(const std::string& text);
  bool ShowsSupportMarker() const;
  // Marks a replace target: the splash pulses to half opacity and back every 3 s while on.
  // Off hides it at once; the running cycle then ends on its own.
  void Blink(bool on);
  bool IsBlinking() const { return blink_; }
  int64_t CardId() const { return cardId_; }
  // Called with the card id on a click (not for an empty slot).
  std::function<void(int64_t)> onClick;

  // A new tile (220 x 280 on the reference canvas) from its template under `parent`, its centre
  // at `position` from the parent's centre, drawn at `scale`.
  static CardTile* Create(engine::GameObject* parent, engine::Vec2 position, float scale);

 protected:
  void Start() override;

 private:
  task::Task<void> BlinkCycles();
  int64_t cardId_ = 0;
  bool blink_ = false;
  bool cycling_ = false;
};
