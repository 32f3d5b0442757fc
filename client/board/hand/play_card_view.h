#pragma once
// The widget of one card wherever a card is shown for play: art, live cost, power with its
// element or core icon, category icon and name, plus the pick mark, cooldown fill, guide
// arrow, fade and scale for flights and a dissolve.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "client/data/records.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/widgets/button.h"
#include "platform/rx/disposable.h"

class EffectDissolve;

class PlayCardView : public engine::Component {
 public:
  const char* TypeName() const override { return "PlayCardView"; }

  engine::Weak<engine::ui::Image> Border;
  engine::Weak<engine::ui::Image> Mask;
  engine::Weak<engine::ui::RawImage> Image;
  engine::Weak<engine::ui::Text> TestDesc;
  engine::Weak<engine::ui::Text> Cost;
  engine::Weak<engine::GameObject> CostImage;
  engine::Weak<engine::ui::Image> PowerImg;
  engine::Weak<engine::ui::Text> PowerText;
  engine::Weak<engine::ui::Image> SelectedImage;
  engine::Weak<engine::ui::Image> cooltimeSlider;
  engine::Weak<engine::ui::Image> cardType;
  engine::Weak<EffectDissolve> effectDissolve;
  engine::Weak<engine::GameObject> guideArrow;
  engine::Weak<engine::GameObject> FocusCard, FocusCategory, FocusMana;
  engine::Weak<engine::widgets::Button> Selected;

  // The bound card (shared with the model, so its live cost is followed); none at first.
  std::shared_ptr<const CardData> Card;
  float prevPosY = 0;

  // Binds a card and shows or hides the widget; the art arrives on a later frame. A later
  // binding supersedes the loads of an earlier one still under way.
  void SetCard(std::shared_ptr<const CardData> card, bool isShow);
  void SelectCard(int64_t id);
  bool IsSelect() const;
  int64_t CardId() const { return Card ? Card->num : -1; }
  // A card that cannot be played now shows its disabled face; its touch streams still run.
  void SetPlayable(bool playable);
  bool IsPlayable() const;
  void SetCooltimer(float ratio);
  void SetAlpha(float alpha);
  void SetScale(float scale);
  void SetGuide(bool isFlag);
  void SetReduceMana(int32_t reduceMana);
  void SetDissolve(bool isShow);
  void PlayDissolve(std::function<void()> endAction);
  void SetAgendaPower(const CardData& card);
  void SetFirewallPower(const CardData& card);
  void SetTextDesc();
  engine::GameObject* GetMaskObject() const;
  void UnLoad();
  // The touch area of the widget (the Selected button's object, else the widget itself).
  engine::GameObject* TouchObject() const;
  uint64_t BindingGeneration() const { return bindGen_; }

 protected:
  void Awake() override;

 private:
  void SetPowerSprite(std::string spriteName);
  void CollectChildren();

  std::vector<engine::Weak<engine::ui::Graphic>> childrenImg;
  std::vector<engine::Weak<engine::ui::Text>> childrenText;
  bool collected_ = false;
  rx::Disposable manaDispose;
  uint64_t bindGen_ = 0;
};
