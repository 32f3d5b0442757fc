/*
 * Shows the attendance sheet from the account's record and lets DailyCheckModel decide which day
 * is due. Show draws the slots at once, then asks the model to work with the server's time and
 * draws them again when it answers. A touch goes through TryReceive to the model, whose answer
 * leads to a notice and the stamp, to an error message, or just to a redraw. Refresh is the one
 * place where slots are drawn, so each change of state ends in a call to it. Callbacks hold the
 * popup weakly because answers can arrive after it is gone.
 */
#include "client/shop/popup_sub_daily_check.h"

#include "client/data/account_data.h"
#include "client/data/config_meta_data.h"
#include "client/data/const.h"
#include "client/data/meta_data_manager.h"
#include "client/data/small_meta_data.h"
#include "client/data/str_meta.h"
#include "client/framework/UI/flow_manager.h"
#include "client/framework/UI/message_manager.h"
#include "client/framework/data_facade.h"
#include "client/framework/facade_manager.h"
#include "client/framework/sound_manager.h"
#include "client/net/backend/network_be_manager.h"
#include "client/shop/shop_view.h"
#include "client/shop/time_rules.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/canvas.h"
#include "platform/task/waits.h"
#include "platform/tween/stream.h"

using shop_view::Child;

PopupSubDailyCheck::PopupSubDailyCheck() = default;
PopupSubDailyCheck::~PopupSubDailyCheck() = default;

engine::GameObject* PopupSubDailyCheck::Slot(int day) const {
  return day >= 0 && day < static_cast<int>(slots_.size()) ? slots_[static_cast<size_t>(day)].Get() : nullptr;
}

void PopupSubDailyCheck::Initialize() {
  PopupSub::Initialize();
  // The model is made anew on each call, ahead of the built_ check, while slots and handlers are
  // set up once. The handlers reach it through model_, so they use the newest one.
  if (MetaDataManager* meta = FacadeManager::Meta)
    model_ = std::make_unique<DailyCheckModel>(*meta, DataFacade::Account(), TimeRules::LocalOffset());
  if (built_) return;
  built_ = true;
  for (int i = 0; i < Const::DAILY_CHECK_MAX_COUNT; ++i) {
    engine::GameObject* slot = Slots.Get() ? Slots->Find("Day" + std::to_string(i)) : nullptr;
    // A slot that isn't found is still stored, as an empty handle, so that the index in slots_
    // remains the day number.
    slots_.emplace_back(slot);
    shop_view::OnClick(slot, this, [this, i] { TryReceive(i); });
  }
  shop_view::OnClick(Btn_Close.Get(), this, [] {
    if (FacadeManager::Flow) FacadeManager::Flow->CloseSubPopup(PopupStyle::SubLobbyDailyCheck);
  });
}

namespace {
// Wraps the server time request in the form the model expects. Without a network manager, or once
// the owner is gone, the answer is nullopt at once, so the model still hears back.
DailyCheckModel::AskServerTime Ask(const engine::Component* owner) {
  engine::Weak<engine::Component> self(const_cast<engine::Component*>(owner));
  return [self](std::function<void(std::optional<Const::SystemTime>)> answer) {
    NetworkBEManager* be = FacadeManager::NetBE.Get();
    if (!be || !self.Alive()) return answer(std::nullopt);
    be->ServerTime(self.Get(), std::move(answer));
  };
}
}  // namespace

void PopupSubDailyCheck::Show(const PopupData& data) {
  PopupSub::Show(data);
  MetaDataManager* meta = FacadeManager::Meta;
  if (meta) {
    shop_view::SetText(txt_Period.Get(), meta->Config->Get("DAILY_CHECK_START_DAY").value_or("") + " ~ " +
                                             meta->Config->Get("DAILY_CHECK_END_DAY").value_or(""));
    shop_view::SetText(txt_Title.Get(), StrMeta::Get(meta->Config->Get("DAILY_CHECK_TITLE").value_or("")));
  }
  shop_view::SetText(txt_Close.Get(), StrMeta::Get("CLOSE"));
  // This first drawing doesn't wait for the server; the highlight may change when the model's
  // callback below draws the sheet again.
  Refresh();
  if (!model_) return;
  engine::Weak<PopupSubDailyCheck> self(this);
  model_->Show(Ask(this), [self] {
    if (self.Alive()) self->Refresh();
  });
}

void PopupSubDailyCheck::Refresh() {
  MetaDataManager* meta = FacadeManager::Meta;
  const DailyCheck& check = DataFacade::Account().user().DailyCheck;
  const auto* rows = meta ? &meta->DailyCheck->GetDailyCheckData() : nullptr;
  for (int day = 0; day < static_cast<int>(slots_.size()); ++day) {
    engine::GameObject* slot = Slot(day);
    if (!slot) continue;
    const bool hasRow = rows && static_cast<size_t>(day) < rows->size();
    // A day without a chart row gets an empty row: its amount text is blank, but the day number is
    // still shown.
    const DailyCheckData row = hasRow ? (*rows)[static_cast<size_t>(day)] : DailyCheckData{};
    shop_view::SetText(Child<engine::ui::Text>(slot, "txt_DayCount"), std::to_string(day + 1) + StrMeta::Get("DAILY_CHECK_DAYCOUNT"));
    shop_view::SetText(Child<engine::ui::Text>(slot, "txt_Amount"), hasRow ? "x " + std::to_string(row.amount) : "");
    shop_view::SetSprite(Child<engine::ui::Image>(slot, "img_bg"),
                         (day + 1) % 5 == 0 ? "UI/Shop/daily_check_box_red.png" : "UI/Shop/daily_check_box.png");
    shop_view::SetSprite(Child<engine::ui::Image>(slot, "img_Item"), "UI/Shop/daily_check_" + row.itemName + ".png");
    // The record may be shorter than the sheet; days past its end count as not received.
    const bool received = static_cast<size_t>(day) < check.DailyCheckRewardReceive.size() && check.DailyCheckRewardReceive[static_cast<size_t>(day)];
    shop_view::SetActive(slot->Find("go_Receive"), received);
    shop_view::SetActive(slot->Find("img_blink"), model_ && model_->ReceiveDay() == day);
  }
}

void PopupSubDailyCheck::TryReceive(int day) {
  if (!model_) return;
  engine::Weak<PopupSubDailyCheck> self(this);
  // The day is passed on unchecked: the model decides whether it may be received and reports the
  // outcome through give.
  model_->TryReceive(day, Ask(this), [self, day](DailyCheckModel::Give give, const DailyCheckData* row) {
    if (!self.Alive()) return;
    if (give == DailyCheckModel::Give::Refused) {  // the season ended meanwhile: nothing is due
      self->Refresh();
      return;
    }
    // The notice needs the row's item and amount, so a result without a row is also answered with
    // the error message.
    if (give != DailyCheckModel::Give::Received || !row) {
      MessageManager::ShowMsg(StrMeta::Get("MSG_SERVER_ERR_NOT_CONNECTED"), "CONFIRM", "");
      self->Refresh();
      return;
    }
    // Any item other than "coin" gets the dia sprite.
    const std::string_view tag = row->itemName == "coin" ? Const::TEXT_SPRITE_COIN : Const::TEXT_SPRITE_DIA;
    MessageManager::ShowNotice(StrMeta::Get("DAILY_CHECK_REWARD") + " " + std::string(tag) + " " +
                               std::to_string(row->amount) + " " + StrMeta::Get("GAIN"));
    // Refresh comes first because it switches go_Receive on for a received day; Stamp then
    // animates that object and would play unseen on an inactive one.
    self->Refresh();
    self->Stamp(day).Forget();
  });
  // This runs when the model's call returns, without waiting for the answer, so the highlight
  // follows what the model reports at that point.
  Refresh();
}

// The mark fades in over 0.2 s while it shrinks from five times its size to normal in 0.3 s; the
// sound waits for those 0.3 s, so it plays as the stamp lands.
task::Task<void> PopupSubDailyCheck::Stamp(int day) {
  engine::Weak<PopupSubDailyCheck> self(this);
  engine::GameObject* slot = Slot(day);
  engine::Weak<engine::GameObject> stamp(slot ? slot->Find("go_Receive/tf_Stamp") : nullptr);
  engine::Weak<engine::ui::CanvasGroup> fade(slot && slot->Find("go_Receive") ? slot->Find("go_Receive")->GetComponent<engine::ui::CanvasGroup>() : nullptr);
  tween::Tween(0.2f, 0.f, 1.f, tween::Curve::Linear, self).Subscribe([fade](const float& a) {
    if (auto* f = fade.Get()) f->SetAlpha(a);
  });
  tween::Tween(0.3f, 5.f, 1.f, tween::Curve::OutCubic, self).Subscribe([stamp](const float& s) {
    if (auto* o = stamp.Get()) o->GetTransform().SetLocalScale({s, s, 1.f});
  });
  co_await task::Delay(0.3, self);
  if (auto* s = FacadeManager::Sound.Get()) s->PlaySFX(std::string("lobby_dailycheck_receive"));
}
