/*
 * Fills a card widget from a CardData and drives its mark, cost, fade and dissolve. SetCard is the
 * centre: it binds the card, follows its live cost and starts loading the art, which arrives later
 * in a coroutine. Each binding raises bindGen_, and every load compares its own number with it
 * after waiting, so slow art of an earlier card cannot land on a newer one.
 */
#include "client/board/hand/play_card_view.h"

#include "client/board/hand/board_art.h"
#include "client/data/card_meta_data.h"
#include "client/framework/UI/effect_components.h"
#include "client/rules/board/slot_data.h"
#include "client/data/enum_names.h"
#include "platform/task/waits.h"

void PlayCardView::Awake() {
  Owner()->SetActive(true);
  prevPosY = GetTransform().LocalPosition().y;
  CollectChildren();
  // The art carries the button's pressed and disabled tints: the frame alone is too dark
  // for either to show.
  if (Selected && Image) Selected->SetTargetGraphic(Image.Get());
}

void PlayCardView::SetPlayable(bool playable) {
  if (Selected) Selected->SetInteractable(playable);
}

// A widget without a button counts as playable.
bool PlayCardView::IsPlayable() const { return !Selected || Selected->Interactable(); }

void PlayCardView::CollectChildren() {
  // Collected once, so graphics added under the widget later are not faded by SetAlpha.
  if (collected_) return;
  collected_ = true;
  // Images and raw images share the graphic base; every text is a graphic too, kept apart.
  for (auto* g : Owner()->GetComponentsInChildren<engine::ui::Graphic>(true)) {
    // Text has to be tested first, since it is a Graphic too and would otherwise end up among the
    // images.
    if (auto* t = dynamic_cast<engine::ui::Text*>(g)) childrenText.emplace_back(t);
    else childrenImg.emplace_back(g);
  }
}

void PlayCardView::SetCard(std::shared_ptr<const CardData> card, bool isShow) {
  Owner()->SetActive(false);
  Owner()->SetActive(isShow);
  // The old card's cost stream is dropped before the new card is bound; otherwise both would write
  // to the same Cost text.
  manaDispose.Dispose();
  Card = std::move(card);
  // Raised before the null check, so binding no card also cancels loads still under way.
  const uint64_t gen = ++bindGen_;
  if (!Card) return;
  engine::Weak<PlayCardView> self(this);
  manaDispose = Card->ObservableMana(this).Subscribe([self](const int32_t& mana) {
    if (auto* v = self.Get(); v && v->Cost) v->Cost->SetText(std::to_string(mana < 0 ? 0 : mana));
  });
  const std::shared_ptr<const CardData> bound = Card;
  // The coroutine takes its state as parameters, which are copied into its frame. Captures would
  // live in the temporary lambda, which is destroyed at the end of this statement while the
  // coroutine is still waiting.
  [](engine::Weak<PlayCardView> w, std::shared_ptr<const CardData> c, uint64_t g) -> task::Task<> {
    auto art = co_await BoardArt::Texture(CardMetaData::GetCardSpritePath(c->num));
    PlayCardView* v = w.Get();
    if (!v || v->bindGen_ != g) co_return;  // a later binding owns the widget now
    if (v->Image) v->Image->SetTexture(art);
    if (c->fieldType == FieldType::Core) v->SetAgendaPower(*c);
    else v->SetFirewallPower(*c);
    auto icon = co_await BoardArt::Sprite("category_icon20_" + CardMetaData::GetCardCategoryPath(c->cardCategory));
    // The widget may have been destroyed or bound again during the second wait, so both checks are
    // repeated.
    v = w.Get();
    if (!v || v->bindGen_ != g) co_return;
    if (v->cardType) {
      v->cardType->SetSprite(icon);
      v->cardType->Owner()->SetActive(true);
    }
    // Clears the pick mark, as a bound card's number is not expected to be -1.
    v->SelectCard(-1);
    v->SetTextDesc();
  }(self, bound, gen)
                                                                                    .Forget();
}

void PlayCardView::SetPowerSprite(std::string spriteName) {
  // Takes the current generation without raising it, since the icon belongs to the binding already
  // in force.
  const uint64_t gen = bindGen_;
  [](engine::Weak<PlayCardView> w, std::string name, uint64_t g) -> task::Task<> {
    auto sprite = co_await BoardArt::Sprite(std::move(name));
    PlayCardView* v = w.Get();
    if (v && v->bindGen_ == g && v->PowerImg) v->PowerImg->SetSprite(sprite);
  }(engine::Weak<PlayCardView>(this), std::move(spriteName), gen)
                                                                                      .Forget();
}

void PlayCardView::SetAgendaPower(const CardData& card) {
  if (PowerImg) PowerImg->Owner()->SetActive(true);
  SetPowerSprite(CardMetaData::GetCoreSpritePath());
  if (PowerText) PowerText->SetText(std::to_string(card.power));
}

void PlayCardView::SetFirewallPower(const CardData& card) {
  // A card without an element shows no power icon, and no sprite is loaded for it.
  if (card.firewallType == ElementType::None) {
    if (PowerImg) PowerImg->Owner()->SetActive(false);
    return;
  }
  if (PowerImg) PowerImg->Owner()->SetActive(true);
  SetPowerSprite(CardMetaData::GetPowerSpritePath(ElementPowerType(card.firewallType)));
  if (PowerText) PowerText->SetText(std::to_string(card.power));
}

void PlayCardView::SetTextDesc() {
  if (!TestDesc || !Card) return;
  TestDesc->SetText(BoardArt::DefaultCardName(*Card));
}

void PlayCardView::SelectCard(int64_t id) {
  // A widget that is inactive in the hierarchy keeps whatever mark it had.
  if (!Owner()->ActiveInHierarchy() || !SelectedImage) return;
  SelectedImage->Owner()->SetActive(Card && Card->num == id);
}

bool PlayCardView::IsSelect() const { return SelectedImage && SelectedImage->Owner()->ActiveSelf(); }

void PlayCardView::SetCooltimer(float ratio) {
  if (cooltimeSlider) cooltimeSlider->SetFillAmount(ratio);
}

void PlayCardView::SetAlpha(float alpha) {
  for (auto& g : childrenImg)
    if (auto* p = g.Get()) p->SetAlpha(alpha);
  for (auto& t : childrenText)
    if (auto* p = t.Get()) p->SetAlpha(alpha);
}

void PlayCardView::SetScale(float scale) { GetTransform().SetLocalScale({scale, scale, scale}); }

void PlayCardView::SetGuide(bool isFlag) {
  if (guideArrow) guideArrow->SetActive(isFlag);
}

void PlayCardView::SetReduceMana(int32_t reduceMana) {
  if (!Cost || !Card) return;
  // Starts from the card's own credit, not the shown text, so repeated calls do not add up. Credit
  // 3 reduced by 1 shows 2; reduced by 5 it shows 0. The next value from the cost stream replaces
  // this text.
  const int v = Card->credit - reduceMana;
  Cost->SetText(std::to_string(v < 0 ? 0 : v));
}

void PlayCardView::SetDissolve(bool isShow) { Owner()->SetActive(isShow); }

// The widget is activated first and the effect starts one frame later. endAction runs after the
// effect, or right after that frame when there is none, but not at all if the widget has been
// destroyed meanwhile.
void PlayCardView::PlayDissolve(std::function<void()> endAction) {
  if (SelectedImage) SelectedImage->Owner()->SetActive(false);
  Owner()->SetActive(true);
  [](engine::Weak<PlayCardView> w, std::function<void()> end) -> task::Task<> {
    co_await task::NextFrame(w);
    if (auto* v = w.Get(); v && v->effectDissolve) co_await v->effectDissolve->PlayDissolve(1.6f);
    if (w.Alive() && end) end();
  }(engine::Weak<PlayCardView>(this), std::move(endAction))
                                                                .Forget();
}

engine::GameObject* PlayCardView::GetMaskObject() const { return SelectedImage ? SelectedImage->Owner() : nullptr; }

// Lets go of the art and power sprite only; the card stays bound and its cost is still followed.
void PlayCardView::UnLoad() {
  if (Image) Image->SetTexture(nullptr);
  if (PowerImg) PowerImg->SetSprite({});
}

engine::GameObject* PlayCardView::TouchObject() const {
  return Selected ? Selected->Owner() : Owner();
}
