/*
 * Offers one list through two openings: the full Show, and the SubHandLink one, which forwards to
 * it with fewer callbacks. The caller's callbacks are stored and run on touches, while the
 * subscriptions behind them last for one showing and are replaced by the next Show. The guide
 * fields are separate from this and carry over from one showing to another until they are cleared.
 */
#pragma once
// The Demon's scrolling card list: one touch marks a card and reports the pick, a second touch
// on the marked card reports its use. Used as the hand's event-card bar (with cooldowns) and
// as the board's lane card picker.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/board/board_parts.h"
#include "client/data/enums.h"
#include "client/data/records.h"
#include "platform/engine/component.h"
#include "platform/engine/lifetime.h"
#include "platform/engine/widgets/button.h"
#include "platform/rx/disposable.h"
#include "platform/task/task.h"

class CardCooltimeData;
class EnterpriseModel;
class PlayCardView;
class ReuseComponent;

class EnterpriseSubHandView : public engine::Component, public SubHandLink {
 public:
  using CardAction = std::function<void(const CardData&)>;
  using Action = std::function<void()>;

  const char* TypeName() const override { return "EnterpriseSubHandView"; }

  // Where the list is moved after being placed at a parent; when null, that parent's grandparent
  // is used.
  engine::Weak<engine::GameObject> myRoot;
  EnterpriseModel* m_DemonModel = nullptr;
  engine::Weak<engine::GameObject> PlayCards;
  engine::Weak<engine::widgets::Button> CloseSubHand;
  // The position here is the scroller's item index, which UpdateItem receives.
  std::vector<std::shared_ptr<const CardData>> CardDatas;
  engine::Weak<ReuseComponent> reuseScoll;
  engine::Weak<engine::GameObject> FocusElement, FocusPrice;
  // Any of these may be empty; they are tested before each call.
  CardAction actionSelectCard, actionUseCard, actionLongSelectCard;
  Action actionClose, actionPointerUp;
  // Not owned: the records must stay alive while the list is shown, because the watches read Ratio
  // through these pointers.
  std::vector<const CardCooltimeData*> eventCardCooltimeDatas;
  // Paired by position with guideIncludeStyleList, which may be shorter.
  std::vector<CardCategory> guideCategoryList;
  std::vector<std::string> guideIncludeStyleList;
  // Applies to all the categories; empty excludes nothing.
  std::string guideNoStyle;

  // Opening with this overload alone sets no cards and subscribes to no touches; the longer ones
  // do that.
  void Show(bool isShow);
  bool IsShow() const;
  void Show(std::vector<std::shared_ptr<const CardData>> cards, std::vector<const CardCooltimeData*> cooltimes,
            CardAction select, CardAction use, Action close, CardAction longSelect, Action pointerUp,
            engine::GameObject* parent);
  void UnSelectCard();
  void OnClickCard(PlayCardView* cardView);
  void OnClickClose();
  void Hide();

  // The three lookups below return null when no view fits.
  PlayCardView* GetCardView(int64_t id) const;
  PlayCardView* GetCardViewEventCard(int64_t id) const;
  PlayCardView* GetCardViewByIndex(int index) const;
  std::vector<PlayCardView*> GetAllPlayCardView() const;
  std::vector<PlayCardView*> GetAllCard() const;
  void SetScrollIndex(int64_t id);

  void SetGuide(std::vector<CardCategory> category, std::vector<std::string> style, std::string noStyle);
  void ClearGuide();
  void ShowGuide(PlayCardView* cardView);

  // The board's lane card list: no cooldowns and no pick report, the first touch only marks.
  void Init(EnterpriseModel* playerModel) override { m_DemonModel = playerModel; }
  void Show(std::vector<std::shared_ptr<const CardData>> cards, Actions actions, engine::GameObject* parent) override;
  void Close() override { Show(false); }
  bool IsOpen() const override { return IsShow(); }
  engine::GameObject* CardView(int64_t cardId) override;
  void UpdateItem(int index, engine::GameObject* item);

 protected:
  void Awake() override;
  void Start() override;

 private:
  task::Task<> ReObservable(engine::Lifetime showing);
  void Dispose();
  void ShowCooltime(const CardCooltimeData& record, float ratio);

  std::vector<rx::Disposable> disposeReuseScroll;
  // Ended by Dispose and restarted by the full Show, so work from an earlier showing cannot reach
  // into the next.
  engine::LifetimeScope showing_;
};
