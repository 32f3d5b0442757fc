/*
 * Fills the rows already laid out in the popup with the notices a replaceable source delivers, and
 * opens one of them in a detail window. Show blanks everything and asks the source again; the
 * answer comes back through a callback that holds the popup weakly, since it may arrive after the
 * popup is gone. A row and its notice share one index, from the click handler to the detail page.
 */
#include "client/shop/popup_sub_notice.h"

#include "client/data/str_meta.h"
#include "client/framework/UI/flow_manager.h"
#include "client/framework/UI/message_manager.h"
#include "client/framework/facade_manager.h"
#include "client/net/backend/network_be_manager.h"
#include "client/shop/shop_texts.h"
#include "client/shop/shop_view.h"
#include "client/shop/time_rules.h"
#include "platform/engine/ui/rich_text.h"

using shop_view::Child;

namespace {
// Looks the flow manager up when it runs and captures nothing, so a button or a message can hold
// it without keeping a pointer to the popup.
void Close() {
  if (FacadeManager::Flow) FacadeManager::Flow->CloseSubPopup(PopupStyle::SubLobbyNotice);
}
}  // namespace

engine::GameObject* PopupSubNotice::Row(int index) const {
  return index >= 0 && index < static_cast<int>(rows_.size()) ? rows_[static_cast<size_t>(index)].Get() : nullptr;
}

int PopupSubNotice::ShownRows() const {
  int n = 0;
  for (const auto& r : rows_) n += r.Get() && r->ActiveSelf() ? 1 : 0;
  return n;
}

void PopupSubNotice::Initialize() {
  PopupSub::Initialize();
  if (!built_) {
    built_ = true;
    // Rows are found by name, counting up from Row0 until one is missing. With Row0, Row1 and Row3
    // laid out only two are bound, so the names must run without a gap.
    for (int i = 0;; ++i) {
      engine::GameObject* row = Rows.Get() ? Rows->Find("Row" + std::to_string(i)) : nullptr;
      if (!row) break;
      rows_.emplace_back(row);
      // The handler keeps its own copy of i, which is also the notice's place in shown_, because
      // SetListSlots writes shown_[i] into rows_[i].
      shop_view::OnClick(row, this, [this, i] { ShowDetailPage(i); });
    }
    shop_view::OnClick(btn_Close.Get(), this, [] { Close(); });
    shop_view::OnClick(btn_DetailClose.Get(), this, [this] { shop_view::SetActive(go_DetailWindow.Get(), false); });
    shop_view::OnClick(img_DetailBack.Get(), this, [this] { shop_view::SetActive(go_DetailWindow.Get(), false); });
    // Set on the first Initialize only, so a source put in afterwards survives later calls.
    // Without a backend client it answers null at once, which SetListSlots treats as a failed
    // read.
    source = [](engine::Lifetime owner, std::function<void(const std::vector<NoticeDBData>*)> done) {
      NetworkBEManager* be = FacadeManager::NetBE.Get();
      if (!be) return done(nullptr);
      be->GetNoticeList(owner, std::move(done));
    };
  }
  ResetRows();
}

void PopupSubNotice::ResetRows() {
  for (const auto& r : rows_) {
    shop_view::SetText(Child<engine::ui::Text>(r.Get(), "txt_Title"), "");
    shop_view::SetText(Child<engine::ui::Text>(r.Get(), "txt_Date"), "");
    shop_view::SetActive(r.Get(), false);
  }
  shop_view::SetActive(txt_Empty.Get() ? txt_Empty->Owner() : nullptr, false);
  shop_view::SetActive(go_DetailWindow.Get(), false);
  for (auto* t : {&txt_content, &txt_title, &txt_author, &txt_date}) shop_view::SetText(t->Get(), "");
}

void PopupSubNotice::Show(const PopupData& data) {
  PopupSub::Show(data);
  shop_view::SetText(txt_Header.Get(), StrMeta::Get("NOTICE"));
  shop_view::SetText(txt_DetailClose.Get(), StrMeta::Get("CLOSE"));
  shop_view::SetText(Child<engine::ui::Text>(btn_Close.Get(), "txt_Close"), StrMeta::Get("CLOSE"));
  ResetRows();
  // Dropped before the request goes out: until the new list arrives, ShowDetailPage refuses each
  // index instead of opening a notice from last time.
  shown_.clear();
  if (!source) return;
  engine::Weak<PopupSubNotice> self(this);
  source(this, [self](const std::vector<NoticeDBData>* list) {
    if (self.Alive()) self->SetListSlots(list);
  });
}

void PopupSubNotice::SetListSlots(const std::vector<NoticeDBData>* list) {
  // No list is a failed read; an empty one only means nothing is published yet, and says so.
  if (!list) {
    MessageManager::ShowMsg(StrMeta::Get("NOTICE_LOAD_FAIL"), StrMeta::Get("CLOSE"), "", [] { Close(); });
    return;
  }
  // Copied, because the pointer is only lent for the callback, while ShowDetailPage reads the
  // notices at a later tap.
  shown_ = *list;
  if (engine::ui::Text* empty = txt_Empty.Get()) {
    empty->SetText(shown_.empty() ? StrMeta::Get("NOTICE_EMPTY") : "");
    empty->Owner()->SetActive(shown_.empty());
  }
  const int offset = TimeRules::LocalOffset();
  // Stops at the shorter of the two. With 3 notices and 8 rows, rows 3 to 7 stay hidden as
  // ResetRows left them; with 10 notices the last two get no row.
  for (size_t i = 0; i < shown_.size() && i < rows_.size(); ++i) {
    engine::GameObject* row = rows_[i].Get();
    shop_view::SetText(Child<engine::ui::Text>(row, "txt_Title"), engine::ui::EscapeRichText(shown_[i].title));
    shop_view::SetText(Child<engine::ui::Text>(row, "txt_Date"), ShopTexts::NoticeDate(shown_[i].postingDate, offset));
    shop_view::SetActive(row, true);
  }
}

void PopupSubNotice::ShowDetailPage(int index) {
  if (index < 0 || index >= static_cast<int>(shown_.size())) {
    MessageManager::ShowMsg(StrMeta::Get("NOTICE_INVALID_REQUEST"), "CONFIRM", "");
    return;
  }
  const NoticeDBData& n = shown_[static_cast<size_t>(index)];
  shop_view::SetText(txt_title.Get(), engine::ui::EscapeRichText(n.title));
  shop_view::SetText(txt_author.Get(), engine::ui::EscapeRichText(n.author));
  shop_view::SetText(txt_content.Get(), engine::ui::EscapeRichText(n.content));
  shop_view::SetText(txt_date.Get(), ShopTexts::NoticeDate(n.postingDate, TimeRules::LocalOffset()));
  shop_view::SetActive(go_DetailWindow.Get(), true);
}
