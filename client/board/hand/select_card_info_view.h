#pragma once
// The card info popup: the card's widget with its level and name, description and skill
// texts, in a summon form (accept button), a reverse-summon form (for a Demon creature on the
// board) or a plain information form. CardInfoView is a small panel showing a card's
// description for 3 s.
#include <cstdint>
#include <functional>
#include <memory>

#include "client/board/board_parts.h"
#include "client/data/records.h"
#include "platform/engine/component.h"
#include "platform/engine/lifetime.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/widgets/button.h"

class PlayCardView;

class SelectCardInfoView : public engine::Component, public CardInfoLink {
 public:
  const char* TypeName() const override { return "SelectCardInfoView"; }

  engine::Weak<PlayCardView> playCardView;
  engine::Weak<engine::widgets::Button> CloseBackground, CloseButton, AcceptButton;
  engine::Weak<engine::ui::Image> Background;
  engine::Weak<engine::ui::Text> TitleText, SkillText, DescText, AcceptBtnText;
  std::function<void(int64_t)> AcceptAction;
  std::function<void()> CloseAction;
  engine::render::Sprite acceptSprite, reverseSprite;
  engine::Weak<engine::GameObject> rootParent;
  std::shared_ptr<const CardData> m_CardData;

  virtual void Set(const CardData& cardData, std::function<void(int64_t)> actionAccept, std::function<void()> actionClose,
                   engine::GameObject* parent);
  void ReverseSet(const CardData& cardData, std::function<void(int64_t)> actionAccept,
                  engine::GameObject* parent) override;
  void Show(const CardData& cardData, std::function<void()> actionClose, engine::GameObject* parent) override;
  void SetCardInfo(const CardData& cardData);
  void Hide() override;
  engine::GameObject* BackgroundObject() override { return Background ? Background->Owner() : nullptr; }
  void OnClickClose();
  void OnClickAccept();
  bool IsOpen() const;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void Open(const CardData& cardData, engine::GameObject* parent);
  void SetAccept(bool show, const engine::render::Sprite& sprite, const char* labelId);
  void SetBackgroundAlpha(float alpha);
};

// The same popup under the hand template's own name.
class HandCardInfoView : public SelectCardInfoView {
 public:
  const char* TypeName() const override { return "HandCardInfoView"; }
};

class CardInfoView : public engine::Component {
 public:
  const char* TypeName() const override { return "CardInfoView"; }
  engine::Weak<engine::ui::Text> Desc;

  void Set(const CardData* cardData);
  void Hide();

 private:
  engine::LifetimeScope disposableDelay;
};
