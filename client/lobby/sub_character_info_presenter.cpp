/*
 * Draws one character from its chart data and the player's saved record, and runs two purchases on
 * it: raising a skill and resetting the skills. Init wires the buttons once; SettingCharacterInfo
 * then picks the character and puts windows and boards back in their starting state. A slot tap
 * stores the chosen skill and opens the upgrade window, whose button leads through balance checks
 * to UpgradeRun, which waits for the purchase and then starts the window's animation. The refresh
 * methods read the record afresh, so they run again after a purchase answers. Callbacks and
 * coroutines can outlive the popup, so they hold weak handles and test them.
 */
#include "client/lobby/sub_character_info_presenter.h"

#include "client/data/account_data.h"
#include "client/data/const.h"
#include "client/data/level_meta_data.h"
#include "client/data/meta_data_manager.h"
#include "client/data/skill_meta_data.h"
#include "client/data/str_meta.h"
#include "client/framework/UI/flow_manager.h"
#include "client/framework/UI/message_manager.h"
#include "client/framework/UI/widgets/color_convert.h"
#include "client/framework/data_facade.h"
#include "client/framework/facade_manager.h"
#include "client/lobby/card_tile_texts.h"
#include "client/lobby/lobby_purchases.h"
#include "client/lobby/lobby_view_util.h"
#include "client/lobby/popup_lobby.h"
#include "client/framework/UI/popup_manager.h"
#include "client/tutorial/guide/lobby_guide_popups.h"
#include "platform/task/waits.h"
#include "platform/tween/stream.h"

namespace {
// Slot buttons are yellow when the upgrade can be paid for, grey when it cannot and blue at the
// top level. The upgrade window's own button uses white instead of yellow.
const engine::Color kYellow{0.95f, 0.83f, 0.36f, 1.f}, kGrey{0.55f, 0.58f, 0.66f, 1.f}, kBlue{0.19f, 0.64f, 0.87f, 1.f},
    kWhite{1.f, 1.f, 1.f, 1.f};

void Tint(engine::GameObject* o, engine::Color c) {
  if (auto* img = o ? o->GetComponent<engine::ui::Image>() : nullptr) img->SetColor(c);
}
// Finds the chart row for the skill in slot i, counted from 0. Null when the skill table is not
// there or the character lists fewer skills; callers then show an empty description.
const SkillData* SkillOf(const CharacterData& character, size_t i) {
  MetaDataManager* meta = FacadeManager::Meta;
  if (!meta || !meta->Skill || i >= character.skillIds.size()) return nullptr;
  return meta->Skill->Get(character.skillIds[i]);
}
}  // namespace

// ---- windows -----------------------------------------------------------------------------

void CharacterSkillUpgradeView::Show(bool show) { Owner()->SetActive(show); }
bool CharacterSkillUpgradeView::IsShown() const { return Owner()->ActiveSelf(); }
void SkillResetView::Show(bool show) { Owner()->SetActive(show); }
bool SkillResetView::IsShown() const { return Owner()->ActiveSelf(); }

task::Task<void> CharacterSkillUpgradeView::PlayUpgrade() {
  // The caller does not wait for this task, so the view may be destroyed during a delay.
  // Everything after a co_await goes through self and is tested first.
  engine::Weak<CharacterSkillUpgradeView> self(this);
  engine::GameObject* cur = tf_CurSkill.Get();
  engine::GameObject* next = tf_NextSkill.Get();
  if (!cur || !next) co_return;
  // The resting places are read only on the first run. Reading them on each run could pick up a
  // card that an unfinished animation had left out of place, and the cards would drift.
  if (!rested_) {
    rested_ = true;
    cur_ = cur->GetTransform().AnchoredPosition();
    next_ = next->GetTransform().AnchoredPosition();
  }
  engine::Weak<engine::GameObject> curW(cur), nextW(next);
  const engine::Vec2 c = cur_, x = next_;
  tween::Stream(0.2f, self).Subscribe([self, nextW, c, x](const float& p) {
    if (auto* g = self.Alive() ? self->group.Get() : nullptr) g->SetAlpha(1.f - p);
    if (auto* n = nextW.Get()) n->GetTransform().SetAnchoredPosition(tween::Lerp(x, c, p));
  });
  co_await task::Delay(0.5, self);
  if (!self.Alive()) co_return;
  // The two cards trade roles here. From level 3 they read Lv 3 and Lv 4; once the Lv 4 card has
  // slid into the current place, the faded card becomes the following step, so it gets 3 + 2 = Lv
  // 5 and fades in again at the next card's place.
  lobby_view::SetText(self->txt_CurSkillLevel, "Lv " + std::to_string(self->levelCaching + 2));
  if (auto* t = self->txt_NextSkillName.Get()) lobby_view::SetText(self->txt_CurSkillName, t->GetText());
  if (auto* t = self->txt_NextSkillDesc.Get()) lobby_view::SetText(self->txt_CurSkillDesc, t->GetText());
  if (auto* cc = curW.Get()) cc->GetTransform().SetAnchoredPosition(x);
  tween::Stream(0.15f, self).Subscribe([self](const float& p) {
    if (auto* g = self.Alive() ? self->group.Get() : nullptr) g->SetAlpha(p);
  });
  co_await task::Delay(0.15, self);
  if (!self.Alive()) co_return;
  // Trades the roles back without a visible jump: the current card returns to its own place with
  // Lv 4 and the next card to its own with Lv 5, the same picture as just before. levelCaching now
  // holds the new level, ready for another upgrade in the same window.
  self->levelCaching += 1;
  lobby_view::SetText(self->txt_CurSkillLevel, "Lv " + std::to_string(self->levelCaching));
  lobby_view::SetText(self->txt_NextSkillLevel, "Lv " + std::to_string(self->levelCaching + 1));
  if (auto* cc = curW.Get()) cc->GetTransform().SetAnchoredPosition(c);
  if (auto* n = nextW.Get()) n->GetTransform().SetAnchoredPosition(x);
  // The fade and the delay both last 0.15 s, so the last fade step may not have run yet; full
  // opacity is set outright.
  if (auto* g = self->group.Get()) g->SetAlpha(1.f);
}

void SubCharacterInfoView::Init() {
  for (size_t i = 0; i < SkillSlotViewList.size(); ++i)
    if (CharacterSkillSlotView* slot = SkillSlotViewList[i].Get()) slot->Init(static_cast<int>(i));
  if (auto* u = SkillUpgradeView.Get()) u->Show(false);
  if (auto* r = SkillResetView_.Get()) r->Show(false);
}

// ---- presenter ---------------------------------------------------------------------------

void SubCharacterInfoPresenter::Init() {
  SubCharacterInfoView* view = InfoView.Get();
  // A second call would connect the handlers again, so it is turned away. The flag is set only
  // once a view exists, which lets a call that came too early be repeated.
  if (!view || isInitalized_) return;
  isInitalized_ = true;
  // Must come before the slot loop below: it numbers the slots, and each click handler copies its
  // slot's index when it is connected. Without it the handlers would all carry the default 0.
  view->Init();
  engine::Weak<SubCharacterInfoPresenter> self(this);
  // Connects a button to a method of this presenter. The weak handle is looked up at the time of
  // the click, so a click after the presenter is gone does nothing.
  auto on = [self](engine::GameObject* o, void (SubCharacterInfoPresenter::*f)()) {
    lobby_view::OnClick(o, [self, f] {
      if (SubCharacterInfoPresenter* p = self.Get()) (p->*f)();
    });
  };
  on(view->Btn_Guide.Get(), &SubCharacterInfoPresenter::ShowGuide);
  on(view->Btn_Story.Get(), &SubCharacterInfoPresenter::SwapBoards);
  on(view->Btn_Point.Get(), &SubCharacterInfoPresenter::ShowResetWindow);
  lobby_view::OnClick(view->Btn_Close.Get(), [] {
    if (FacadeManager::Flow) FacadeManager::Flow->CloseSubPopup(PopupStyle::SubLobbyCharacterInfo);
  });
  for (const auto& s : view->SkillSlotViewList)
    if (CharacterSkillSlotView* slot = s.Get())
      lobby_view::OnClick(slot->Btn_Upgard.Get(), [self, i = slot->Index()] {
        if (self.Alive()) self->OnTouchUpgrade(i);
      });
  if (CharacterSkillUpgradeView* up = view->SkillUpgradeView.Get()) {
    engine::Weak<CharacterSkillUpgradeView> upW(up);
    for (engine::GameObject* o : {up->Background.Get(), up->Btn_Close.Get()})
      lobby_view::OnClick(o, [upW] {
        if (auto* u = upW.Get()) u->Show(false);
      });
    on(up->Btn_Upgrade.Get(), &SubCharacterInfoPresenter::OnClickSkillUpgrade);
  }
  if (SkillResetView* reset = view->SkillResetView_.Get()) {
    engine::Weak<SkillResetView> rW(reset);
    for (engine::GameObject* o : {reset->Background.Get(), reset->Btn_Close.Get()})
      lobby_view::OnClick(o, [rW] {
        if (auto* r = rW.Get()) r->Show(false);
      });
    on(reset->Btn_Reset.Get(), &SubCharacterInfoPresenter::OnClickSkillReset);
  }
}

// Looks the record up by character number on each call rather than keeping the pointer. Null when
// the account has no such record, so callers check before reading.
NetworkBE::CharacterDB* SubCharacterInfoPresenter::Record() const {
  return DataFacade::Account().GetMyCharacterDB(characterData_.num);
}

bool SubCharacterInfoPresenter::CanPay() const {
  // UsedSkillPoint is, despite its name, the balance still available: upgrades are refused when it
  // is too low. This result only picks button tints; OnClickSkillUpgrade makes its own checks.
  const NetworkBE::CharacterDB* r = Record();
  return r && r->UsedSkillPoint > 0 && DataFacade::Account().user().Inventory.GetCoin() >= tempUpgradePrice;
}

void SubCharacterInfoPresenter::SettingCharacterInfo(const PopupData& data) {
  // Stays null if the lobby popup is not found, and then UpgradeRun and ResetRun return without
  // buying.
  if (FacadeManager::Popup) main_ = dynamic_cast<PopupLobby*>(FacadeManager::Popup->GetPopup(PopupStyle::Lobby));
  // Has to precede the calls to Record below, which search by this character's number. Data
  // without Args keeps the previous character.
  if (const PopupSubDeckCharacter::Args* args = data.Get<PopupSubDeckCharacter::Args>()) characterData_ = args->character;
  isAnimatedSkillLevelUp_ = false;
  // Every character has three skill records; missing ones start at level 1.
  if (NetworkBE::CharacterDB* record = Record())
    while (record->Skills.size() < 3) record->Skills.push_back(CharacterSkillDB{0, LevelDB{1, 0}});
  SubCharacterInfoView* view = InfoView.Get();
  if (!view) return;
  if (auto* u = view->SkillUpgradeView.Get()) u->Show(false);
  if (auto* r = view->SkillResetView_.Get()) r->Show(false);
  // Exactly one board is left on. SwapBoards relies on this, since it flips both.
  lobby_view::SetActive(view->StoryBoard, false);
  lobby_view::SetActive(view->CharacterBoard, true);
  RefeshUpdate();
  RefreshSkillViews();
}

// Redraws everything outside the skill slots. Without a record the level, experience and points
// read 0, while name, type, story and portrait still come from the chart data.
void SubCharacterInfoPresenter::RefeshUpdate() {
  SubCharacterInfoView* view = InfoView.Get();
  const NetworkBE::CharacterDB* record = Record();
  MetaDataManager* meta = FacadeManager::Meta;
  if (!view) return;
  lobby_view::SetText(view->txt_CharacterName, lobby_view::CharacterText(characterData_.num, "NAME", characterData_.name));
  lobby_view::SetText(view->txt_CharacterLevel, "Lv " + std::to_string(record ? record->Level.Level : 0));
  lobby_view::SetText(view->txt_CharacterType, lobby_view::CharacterText(characterData_.num, "STYLE", characterData_.style) + " 타입");
  lobby_view::SetText(view->txt_Story, lobby_view::CharacterText(characterData_.num, "DESC", characterData_.desc));
  const int64_t cur = record && meta ? meta->Level->GetCharacterCurExp(*record) : 0;
  const int64_t need = record && meta ? meta->Level->GetCharcaterNeedExp(*record) : 0;
  // The range runs from 0 to the experience needed, so 30 of 120 fills a quarter of the bar and
  // the text below reads 30/120. The value is set without notifying listeners, as this is not
  // player input.
  if (auto* s = view->slider_Exp.Get()) {
    s->SetMinValue(0);
    s->SetMaxValue(static_cast<float>(need));
    s->SetValueWithoutNotify(static_cast<float>(cur));
  }
  lobby_view::SetText(view->txt_CharacterExp, std::to_string(cur) + "/" + std::to_string(need));
  lobby_view::SetText(view->txt_Point, "Point : " + std::to_string(record ? record->UsedSkillPoint : 0));
  lobby_view::SetSprite(view->Img_Character, lobby_view::PortraitKey(characterData_.spriteName));
  if (auto* back = view->PortraitBack.Get()) back->SetColor(ColorConvert::HexToColor(characterData_.backColor));
}

void SubCharacterInfoPresenter::RefreshSkillViews() {
  SubCharacterInfoView* view = InfoView.Get();
  const NetworkBE::CharacterDB* record = Record();
  if (!view || !record) return;
  // Worked out once, because the slots share one price and one balance.
  const bool pay = CanPay();
  // Stops at the shorter of the two lists: records beyond the slots are not drawn, and slots
  // beyond the records keep what they showed.
  for (size_t i = 0; i < record->Skills.size() && i < view->SkillSlotViewList.size(); ++i) {
    CharacterSkillSlotView* slot = view->SkillSlotViewList[i].Get();
    if (!slot) continue;
    const int level = record->Skills[i].Level.Level;
    const SkillData* skill = SkillOf(characterData_, i);
    lobby_view::SetText(slot->txt_Level, "Lv " + std::to_string(level));
    lobby_view::SetText(slot->txt_Name, StrMeta::Get("SKILL") + " " + std::to_string(i + 1));
    if (level >= Const::MAX_CARD_LEVEL) {
      lobby_view::SetText(slot->txt_UpgradeDesc, StrMeta::Get("MAX_LEVEL"));
      lobby_view::SetText(slot->txt_UpgradeCost, "-");
      Tint(slot->Btn_Upgard.Get(), kBlue);
    } else {
      lobby_view::SetText(slot->txt_UpgradeDesc, skill ? skill->desc : "");
      lobby_view::SetText(slot->txt_UpgradeCost, ThousandsText(tempUpgradePrice) + " " + std::string(Const::TEXT_SPRITE_COIN));
      Tint(slot->Btn_Upgard.Get(), pay ? kYellow : kGrey);
    }
  }
}

// Grey does not disable the button. A tap still reaches OnClickSkillUpgrade, which tells the
// player whether points or gold are short.
void SubCharacterInfoPresenter::SetUpgradeButtonTint() {
  SubCharacterInfoView* view = InfoView.Get();
  if (CharacterSkillUpgradeView* up = view ? view->SkillUpgradeView.Get() : nullptr)
    Tint(up->Btn_Upgrade.Get(), CanPay() ? kWhite : kGrey);
}

void SubCharacterInfoPresenter::OnTouchUpgrade(int index) {
  SubCharacterInfoView* view = InfoView.Get();
  const NetworkBE::CharacterDB* record = Record();
  if (!view || !record || index < 0 || index >= static_cast<int>(record->Skills.size())) return;
  const int level = record->Skills[static_cast<size_t>(index)].Level.Level;
  // A skill at the top level has no next step to show, so the window stays closed for it.
  if (level >= Const::MAX_CARD_LEVEL) return;
  // UpgradeRun reads this later to know which skill is being bought.
  choiceSkillIndex_ = index;
  CharacterSkillUpgradeView* up = view->SkillUpgradeView.Get();
  if (!up) return;
  // Starting value for PlayUpgrade, which works out the levels on both cards from it.
  up->levelCaching = level;
  const SkillData* skill = SkillOf(characterData_, static_cast<size_t>(index));
  const std::string name = StrMeta::Get("SKILL") + " " + std::to_string(index + 1);
  lobby_view::SetText(up->txt_CurSkillLevel, "Lv " + std::to_string(level));
  lobby_view::SetText(up->txt_NextSkillLevel, "Lv " + std::to_string(level + 1));
  for (auto* t : {&up->txt_CurSkillName, &up->txt_NextSkillName}) lobby_view::SetText(*t, name);
  // Both cards get the same text, since the chart holds one description per skill and not one per
  // level.
  for (auto* t : {&up->txt_CurSkillDesc, &up->txt_NextSkillDesc}) lobby_view::SetText(*t, skill ? skill->desc : "");
  lobby_view::SetText(up->txt_UpgradeCost, ThousandsText(tempUpgradePrice));
  up->Show(true);
  SetUpgradeButtonTint();
}

// Offers the way to the shop and shows the reason as a notice; toast is a string table key, not
// finished text. The confirm handler captures only the lobby page, because closing the sub popups
// may take this presenter with it.
void SubCharacterInfoPresenter::GoToShop(const std::string& toast) {
  engine::Weak<PopupLobby> page = main_;
  MessageManager::ShowMsg(StrMeta::Get("MSG_ACTION_GOTO_SHOP"), StrMeta::Get("CANCEL"), StrMeta::Get("CONFIRM"), nullptr, [page] {
    if (page.Alive()) page->ChangeState(LobbyMenuState::Shop, 0);
    if (FacadeManager::Flow) FacadeManager::Flow->AllBackSubPopup();
  });
  MessageManager::ShowNotice(StrMeta::Get(toast));
}

void SubCharacterInfoPresenter::OnClickSkillUpgrade() {
  // Taps are dropped from the start of a purchase to the end of its animation, so a quick double
  // tap cannot pay twice.
  if (isAnimatedSkillLevelUp_) return;
  const NetworkBE::CharacterDB* record = Record();
  if (!record) return;
  // Points are checked before gold, so a player short of both hears about the points and is not
  // sent to the shop.
  if (record->UsedSkillPoint < tempNeedPoint) {
    MessageManager::ShowNotice(StrMeta::Get("MSG_NOT_ENOUGH_SKILLPOINT"));
    return;
  }
  if (DataFacade::Account().user().Inventory.GetCoin() < tempUpgradePrice) {
    GoToShop("MSG_NOT_ENOUGH_COIN");
    return;
  }
  UpgradeRun().Forget();
}

task::Task<void> SubCharacterInfoPresenter::UpgradeRun() {
  PopupLobby* lobby = main_.Get();
  LobbyPurchases* purchases = lobby ? lobby->Purchases() : nullptr;
  if (!purchases) co_return;
  engine::Weak<SubCharacterInfoPresenter> self(this);
  // Index and old level are copied before the purchase starts. Once it is written the record holds
  // the new level, and reading it then would give a message one level too high.
  const int index = choiceSkillIndex_;
  const NetworkBE::CharacterDB* before = Record();
  const int from = before ? before->Skills[static_cast<size_t>(index)].Level.Level : 0;
  isAnimatedSkillLevelUp_ = true;
  // Points and gold are spent, and the new level kept, only once both records are written.
  auto written = std::make_shared<int>(-1);
  // written goes from -1 (no answer yet) to 1 for success or 0 for failure. It is shared with the
  // callback, which may answer after this coroutine has ended.
  const auto started = purchases->SkillUpgrade(characterData_.num, index, tempUpgradePrice, tempNeedPoint,
                                               [written](LobbyPurchases::Result r) { *written = r == LobbyPurchases::Result::Done; });
  // Two results are in play: the return value tells whether the purchase got under way, the
  // callback how it ended. If it did not start there is nothing to wait for, so the tap lock is
  // released at once.
  if (started != LobbyPurchases::Result::Done) {
    isAnimatedSkillLevelUp_ = false;
    if (started == LobbyPurchases::Result::NotEnoughCoin) GoToShop("MSG_NOT_ENOUGH_COIN");
    if (started == LobbyPurchases::Result::NotEnoughPoint) MessageManager::ShowNotice(StrMeta::Get("MSG_NOT_ENOUGH_SKILLPOINT"));
    co_return;
  }
  auto was_written = [written] { return *written >= 0; };  // owns a pointer: named (task/waits.h)
  co_await task::WaitUntil(was_written, self);
  if (!self.Alive()) co_return;
  // The write failed: unlock the button and redraw from the record, with no animation or level
  // notice.
  if (*written == 0) {
    self->isAnimatedSkillLevelUp_ = false;
    self->RefeshUpdate();
    self->RefreshSkillViews();
    co_return;
  }
  const int to = from + 1;
  // The popup behind the window is redrawn at once, while the window's own level texts are left to
  // PlayUpgrade.
  self->RefreshSkillViews();
  self->RefeshUpdate();
  self->SetUpgradeButtonTint();
  SubCharacterInfoView* view = self->InfoView.Get();
  CharacterSkillUpgradeView* up = view ? view->SkillUpgradeView.Get() : nullptr;
  if (up) up->PlayUpgrade().Forget();
  // PlayUpgrade runs alongside, and the two delays here mirror its own. The notice comes after the
  // slide, and the tap lock holds for 0.5 + 0.15 = 0.65 s, about the length of the animation.
  co_await task::Delay(0.5, self);
  if (!self.Alive()) co_return;
  MessageManager::ShowNotice("스킬 이름 LV " + std::to_string(from) + "-> Lv " + std::to_string(to));
  // No further step can be bought from here, so the window closes by itself.
  if (to >= Const::MAX_CARD_LEVEL && up) {
    up->Show(false);
    self->RefreshSkillViews();
  }
  co_await task::Delay(0.15, self);
  if (self.Alive()) self->isAnimatedSkillLevelUp_ = false;
}

void SubCharacterInfoPresenter::ShowResetWindow() {
  SubCharacterInfoView* view = InfoView.Get();
  SkillResetView* reset = view ? view->SkillResetView_.Get() : nullptr;
  if (!reset) return;
  lobby_view::SetText(reset->txt_LeftPoint,
                      StrMeta::Get("LEFT_SKILLPOINT") + std::to_string(DataFacade::Account().user().Inventory.ResetScroll));
  lobby_view::SetText(reset->txt_ResetScrollCount, StrMeta::Get("SKILL_RESET_SCROLL") + "0");
  lobby_view::SetText(reset->str_use, StrMeta::Get("USE"));
  reset->Show(true);
}

void SubCharacterInfoPresenter::OnClickSkillReset() {
  // A needed count of 0 or less makes the reset free and skips the question. With the defaults the
  // player is asked to pay 100 dia.
  if (tempNeedResetScrollCount <= 0) {
    ResetRun();
    return;
  }
  engine::Weak<SubCharacterInfoPresenter> self(this);
  MessageManager::ShowMsg(std::to_string(tempResetScrollRuby) + StrMeta::Get("MSG_ACTION_DIA_USE_SKILLRESET"),
                          StrMeta::Get("CANCEL"), StrMeta::Get("CONFIRM"), nullptr, [self] {
                            if (!self.Alive()) return;
                            // The balance is read when the player confirms, not when the question
                            // appears, as it may have changed in between.
                            if (DataFacade::Account().user().Inventory.GetDiamond() >= self->tempResetScrollRuby) {
                              self->ResetRun();
                            } else {
                              self->GoToShop("MSG_NOT_ENOUGH_DIA");
                            }
                          });
  MessageManager::ShowNotice(StrMeta::Get("MSG_NOT_ENOUGH_RESETSCROLL"));
}

void SubCharacterInfoPresenter::ResetRun() {
  PopupLobby* lobby = main_.Get();
  LobbyPurchases* purchases = lobby ? lobby->Purchases() : nullptr;
  if (!purchases) return;
  engine::Weak<SubCharacterInfoPresenter> self(this);
  // The dia the question named is spent with the reset, in the same writes.
  const int price = tempNeedResetScrollCount <= 0 ? 0 : tempResetScrollRuby;
  // The callback redraws and closes the window whatever the outcome, but only Done brings the
  // success notice. The price is 0 for a free reset and tempResetScrollRuby otherwise.
  const auto r = purchases->SkillReset(characterData_.num, price, [self](LobbyPurchases::Result result) {
    if (!self.Alive()) return;
    if (result == LobbyPurchases::Result::Done) MessageManager::ShowNotice(StrMeta::Get("MSG_SKILL_RESET"));
    self->RefeshUpdate();
    self->RefreshSkillViews();
    if (SubCharacterInfoView* view = self->InfoView.Get())
      if (SkillResetView* reset = view->SkillResetView_.Get()) reset->Show(false);
  });
  // The purchase can still refuse for lack of dia when it is started; the player is then pointed
  // to the shop.
  if (r == LobbyPurchases::Result::NotEnoughDia) GoToShop("MSG_NOT_ENOUGH_DIA");
}

void SubCharacterInfoPresenter::ShowGuide() {
  SubCharacterInfoView* view = InfoView.Get();
  engine::GameObject* guide = view ? view->Btn_Guide.Get() : nullptr;
  // The guide popup is given this button's place and size, so without the button it is not opened.
  if (!guide || !FacadeManager::Flow) return;
  const engine::Vec3 at = guide->GetTransform().WorldPosition();
  const engine::Vec2 size = guide->GetTransform().Size();
  FacadeManager::Flow->AddSubPopup(PopupSubGuide::Args{StrMeta::Get("MSG_CHARACTER_GUIDE"), at, size, false});
}

void SubCharacterInfoPresenter::SwapBoards() {
  SubCharacterInfoView* view = InfoView.Get();
  if (!view) return;
  // Flips each board's own state, which shows one and hides the other as long as they start out
  // opposite.
  for (const auto* board : {&view->StoryBoard, &view->CharacterBoard})
    if (engine::GameObject* b = board->Get()) b->SetActive(!b->ActiveSelf());
}

// ---- popup -------------------------------------------------------------------------------

void PopupSubDeckCharacter::Initialize() {
  PopupSub::Initialize();
  if (SubCharacterInfoPresenter* p = Presenter.Get()) p->Init();
}

void PopupSubDeckCharacter::Show(const PopupData& data) {
  PopupSub::Show(data);
  // Without data the presenter is left as it was, still holding the last character.
  if (SubCharacterInfoPresenter* p = Presenter.Get(); p && !data.empty()) p->SettingCharacterInfo(data);
}
