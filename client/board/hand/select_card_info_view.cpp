/*
 * Shows a card's details in a popup and returns the player's answer through stored callbacks. Set,
 * ReverseSet and Show all fill the popup through Open, place it, and then differ in their buttons
 * and in how dark the background is. Both answers hide the popup before calling back, so a
 * callback may open it again. CardInfoView works apart from this: it shows a description and hides
 * itself after a delay.
 */
#include "client/board/hand/select_card_info_view.h"

#include "client/board/hand/board_art.h"
#include "client/board/hand/play_card_view.h"
#include "client/data/str_meta.h"
#include "client/framework/assets/g_resource_manager.h"
#include "client/data/const.h"
#include "platform/engine/game_object.h"
#include "platform/task/waits.h"

void SelectCardInfoView::Awake() { Owner()->SetActive(false); }

void SelectCardInfoView::Start() {
  engine::Weak<SelectCardInfoView> self(this);
  // The close button and the background share one handler. It holds a weak link, so a click that
  // arrives after the popup is gone does nothing.
  auto close = [self] {
    if (auto* v = self.Get()) v->OnClickClose();
  };
  if (CloseButton) CloseButton->OnClick().Connect(close);
  if (CloseBackground) CloseBackground->OnClick().Connect(close);
  if (AcceptButton) AcceptButton->OnClick().Connect([self] {
      if (auto* v = self.Get()) v->OnClickAccept();
    });
}

bool SelectCardInfoView::IsOpen() const { return Owner()->ActiveSelf(); }

void SelectCardInfoView::Open(const CardData& cardData, engine::GameObject* parent) {
  Owner()->SetActive(true);
  // The popup keeps its own copy of the card, because OnClickAccept needs the card's number long
  // after the caller's reference may have ended.
  m_CardData = std::make_shared<const CardData>(cardData);
  if (playCardView) playCardView->SetCard(m_CardData, true);
  SetCardInfo(cardData);
  (void)parent;
}

void SelectCardInfoView::SetCardInfo(const CardData& cardData) {
  // A level 3 card reads "Lv 3", two spaces, then its name.
  if (TitleText) TitleText->SetText("Lv " + std::to_string(cardData.level) + "  " + BoardArt::DefaultCardName(cardData));
  if (DescText) DescText->SetText(Const::ConvertTextArea(BoardArt::DefaultCardDesc(cardData)));
  // One line per skill. A card without skills sets an empty text, which removes the lines of the
  // card shown before.
  std::string skills;
  for (int64_t id : cardData.skillIds) skills += BoardArt::SkillDesc(id) + "\n";
  if (SkillText) SkillText->SetText(skills);
}

namespace {
// Hangs the popup under `parent` and then, keeping that placement, under `root` (or the
// parent's own parent). Under its own root the popup then covers that root: its background
// closes it from anywhere on the board, and its panel stays on the screen whichever lane or
// hand it was opened beside.
void PlaceBeside(engine::GameObject* popup, engine::GameObject* parent, engine::GameObject* root) {
  // Without a parent the popup stays where it already hangs.
  if (!parent) return;
  GResourceManager::SetParent(popup, parent);
  engine::GameObject* target = root ? root : parent->Parent();
  if (target) popup->SetParent(target, true);
  // Anchors from corner to corner with zero offsets stretch the popup over the whole root,
  // replacing the placement kept a moment ago. Without a root of its own it stays beside the
  // parent.
  if (root && popup->GetTransform().IsRect()) {
    popup->GetTransform().SetAnchors({0, 0}, {1, 1});
    popup->GetTransform().SetOffsets({0, 0}, {0, 0});
  }
}
}  // namespace

// A null labelId changes the visibility and nothing else. A sprite without a texture leaves the
// button's present picture in place.
void SelectCardInfoView::SetAccept(bool show, const engine::render::Sprite& sprite, const char* labelId) {
  if (!AcceptButton) return;
  AcceptButton->Owner()->SetActive(show);
  if (!labelId) return;
  if (auto* img = AcceptButton->Owner()->GetComponent<engine::ui::Image>(); img && sprite.texture) img->SetSprite(sprite);
  if (AcceptBtnText) AcceptBtnText->SetText(StrMeta::Get(labelId));
}

void SelectCardInfoView::SetBackgroundAlpha(float alpha) {
  if (!CloseBackground) return;
  if (auto* img = CloseBackground->Owner()->GetComponent<engine::ui::Image>()) img->SetColor({0, 0, 0, alpha});
}

// The summon form. Its close button is hidden, so a press on the background is the way to dismiss
// it.
void SelectCardInfoView::Set(const CardData& cardData, std::function<void(int64_t)> actionAccept,
                             std::function<void()> actionClose, engine::GameObject* parent) {
  Open(cardData, parent);
  AcceptAction = std::move(actionAccept);
  CloseAction = std::move(actionClose);
  PlaceBeside(Owner(), parent, rootParent.Get());
  SetAccept(true, acceptSprite, "SUMMON");
  if (CloseButton) CloseButton->Owner()->SetActive(false);
  // An alpha of 1/255 is about 0.004, so the board stays in plain view while the background image
  // remains active for presses.
  SetBackgroundAlpha(1.f / 255.f);
}

// The reverse-summon form: information for any card, with the accept button shown for creatures
// only.
void SelectCardInfoView::ReverseSet(const CardData& cardData, std::function<void(int64_t)> actionAccept,
                                    engine::GameObject* parent) {
  Open(cardData, parent);
  AcceptAction = std::move(actionAccept);
  PlaceBeside(Owner(), parent, rootParent.Get());
  SetAccept(cardData.cardCategory == CardCategory::Creature, reverseSprite, "REVERSE_SUMMON");
  if (CloseButton) CloseButton->Owner()->SetActive(true);
  // 160/255 is about 0.63, which clearly darkens the board behind the popup.
  SetBackgroundAlpha(160.f / 255.f);
}

// The information form: the accept button is hidden, so closing is the one answer left.
void SelectCardInfoView::Show(const CardData& cardData, std::function<void()> actionClose, engine::GameObject* parent) {
  Open(cardData, parent);
  CloseAction = std::move(actionClose);
  PlaceBeside(Owner(), parent, rootParent.Get());
  if (AcceptButton) AcceptButton->Owner()->SetActive(false);
  SetBackgroundAlpha(160.f / 255.f);
}

void SelectCardInfoView::Hide() { Owner()->SetActive(false); }

void SelectCardInfoView::OnClickClose() {
  Hide();
  if (CloseAction) CloseAction();
}

// Accepting reports the card's number and doesn't call CloseAction, so a caller gets one callback
// per answer.
void SelectCardInfoView::OnClickAccept() {
  Hide();
  if (AcceptAction && m_CardData) AcceptAction(m_CardData->num);
}

// A null card closes the panel.
void CardInfoView::Set(const CardData* cardData) {
  if (!cardData) {
    Owner()->SetActive(false);
    return;
  }
  Owner()->SetActive(true);
  if (Desc) Desc->SetText(cardData->desc);
  // A later Set replaces the pending hide.
  disposableDelay.Restart(this);
  // The weak link and the lifetime are parameters and not captures: a coroutine copies its
  // parameters into its own frame, while captures would die with this temporary lambda at the
  // first suspension.
  [](engine::Weak<CardInfoView> w, engine::Lifetime life) -> task::Task<> {
    co_await task::Delay(3.0, life);
    if (auto* v = w.Get()) v->Owner()->SetActive(false);
  }(engine::Weak<CardInfoView>(this), disposableDelay.Get())
                                                                  .Forget();
}

void CardInfoView::Hide() {
  Owner()->SetActive(false);
  // Ends the pending delay too, so an old timer can't close a panel that is opened again within
  // the 3 s.
  disposableDelay.End();
}
