/*
 * Fills the draggable rows from the shared widget list and, on closing, reads the rows' order back
 * into it. Init comes first: it wires the close buttons, the glow of a held row and the close
 * action, then does the first fill. The close button and a tap on an icon both write the order
 * before the close action runs, so that action already finds the list sorted.
 */
#include "client/lobby/lobby_widget_menu_view.h"

#include <algorithm>

#include "client/data/debugb.h"
#include "client/data/str_meta.h"
#include "client/lobby/lobby_view_util.h"
#include "client/lobby/lobby_widget_menu_element.h"
#include "platform/engine/templates/template.h"

engine::GameObject* LobbyWidgetMenuView::Content() const {
  engine::widgets::ReorderableList* list = reorderbleList.Get();
  return list ? list->Owner() : nullptr;
}

void LobbyWidgetMenuView::Init(LobbyWidgetList list, std::function<void(const LobbyWidgetData*)> closeAction) {
  closeAction_ = std::move(closeAction);
  engine::Weak<LobbyWidgetMenuView> self(this);
  auto close = [self] {
    if (self.Alive()) self->OnClickCloseButton();
  };
  lobby_view::OnClick(CloseBack.Get(), close);
  lobby_view::OnClick(btn_Close.Get(), close);
  if (engine::widgets::ReorderableList* l = reorderbleList.Get()) {
    auto lift = [](engine::GameObject* row, bool lifted) {
      if (auto* element = row ? row->GetComponent<LobbyWidgetMenuElement>() : nullptr) element->SetLifted(lifted);
    };
    l->OnPickedUp().Connect([lift](engine::GameObject* row) { lift(row, true); });
    l->OnDropped().Connect([lift](engine::GameObject* row) { lift(row, false); });
  }
  Set(std::move(list));
}

void LobbyWidgetMenuView::Set(LobbyWidgetList list) {
  list_ = std::move(list);
  lobby_view::SetText(txt_Title, StrMeta::Get("WIDGET_EDIT_TITLE"));
  lobby_view::SetText(txt_Hint, StrMeta::Get("WIDGET_EDIT_HINT"));
  lobby_view::SetText(txt_Close, StrMeta::Get("CONFIRM"));
  engine::GameObject* content = Content();
  if (!content || !list_) return;
  // The first widget keeps its place on the wheel and is not offered.
  const size_t shown = list_->empty() ? 0 : list_->size() - 1;
  // Rows are cloned once, on the first call that has both content and a list; children already
  // there count. A list of 11 needs 10 rows, and later calls only refill them.
  if (!isLoadFinish) {
    isLoadFinish = true;
    if (engine::GameObject* base = baseElement.Get())
      while (content->ChildCount() < shown)
        if (!engine::Instantiate(base, content)) break;
  }
  engine::Weak<LobbyWidgetMenuView> self(this);
  size_t i = 0;
  // Children are taken in their present order, so after a drag the top row is filled with entry 1
  // again, whatever it showed before. A child without the row component uses up no index.
  for (engine::GameObject* child : content->Children()) {
    auto* element = child->GetComponent<LobbyWidgetMenuElement>();
    if (!element) continue;
    child->SetActive(i < shown);
    if (i < shown)
      element->Set((*list_)[i + 1], [self](const LobbyWidgetData& widget) {
        if (self.Alive()) self->OnClickMenuButton(widget);
      });
    ++i;
  }
  if (auto* l = reorderbleList.Get()) l->ContentChanged();
}

std::vector<LobbyWidgetMenuElement*> LobbyWidgetMenuView::ShownElements() const {
  std::vector<LobbyWidgetMenuElement*> out;
  if (engine::GameObject* content = Content())
    for (engine::GameObject* child : content->Children())
      if (auto* element = child->GetComponent<LobbyWidgetMenuElement>(); element && child->ActiveSelf()) out.push_back(element);
  return out;
}

bool LobbyWidgetMenuView::Close() {
  if (!list_) return false;
  // Every shown widget is found first: a missing one changes nothing, not half the orders.
  std::vector<std::pair<LobbyWidgetData*, int32_t>> orders;
  // Counting starts at 1 because the widget left out of the menu was built with OrderIndex 0 and
  // so stays in front. Rows showing C, A, B get 1, 2, 3.
  int32_t place = 0;
  for (LobbyWidgetMenuElement* element : ShownElements()) {
    const int64_t id = element->Widget().Id;
    auto it = std::find_if(list_->begin(), list_->end(), [id](const LobbyWidgetData& w) { return w.Id == id; });
    if (it == list_->end()) {
      Debugb::Warn("[Lobby] widget " + std::to_string(id) + " of the edit menu is not in the list: order kept");
      return false;
    }
    orders.emplace_back(&*it, ++place);
  }
  // These pointers reach into the list's own entries, so all of them are used before the sort
  // moves anything.
  for (auto& [widget, order] : orders) widget->OrderIndex = order;
  std::stable_sort(list_->begin(), list_->end(), [](const LobbyWidgetData& a, const LobbyWidgetData& b) { return a.OrderIndex < b.OrderIndex; });
  return true;
}

void LobbyWidgetMenuView::OnClickCloseButton() {
  // The result is not needed: the menu closes even when the order could not be written, and the
  // list then keeps its old one.
  Close();
  if (closeAction_) closeAction_(nullptr);
}

void LobbyWidgetMenuView::OnClickMenuButton(const LobbyWidgetData& widget) {
  // A copy: sorting the list moves the entries under any reference into it.
  const LobbyWidgetData chosen = widget;
  Close();
  if (closeAction_) closeAction_(&chosen);
}

void LobbyWidgetMenuView::LanguageUpdate() { Set(list_); }

void LobbyWidgetMenuView::Show(bool show) { Owner()->SetActive(show); }

bool LobbyWidgetMenuView::IsShown() const { return Owner()->ActiveSelf(); }
