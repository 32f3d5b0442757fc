/*
 * Keeps the page history of a menu scene as a list and drives the popup manager from it. Change
 * hides the old page and the open sub-popups, shows the new page, then records it; Back does the
 * same with the node before the last, using the data stored there. The list holds at most one node
 * per style, because Push cuts it back to an earlier visit. Sub-popups sit in a separate list,
 * which a page change empties.
 */
#include "client/framework/UI/flow_manager.h"

#include <algorithm>

#include "client/framework/UI/popup_base.h"
#include "client/framework/UI/popup_manager.h"
#include "client/data/debugb.h"
#include "client/framework/facade_manager.h"

namespace {
PopupManager* Popups() { return FacadeManager::Popup.Get(); }
}  // namespace

// An empty record leaves Data unset; Change(node) turns that back into an empty PopupData.
FlowManager::FlowNode::FlowNode(PopupStyle style, const std::optional<PopupData>& data) : Style(style) {
  if (data && !data->empty()) Data = data;
}

void FlowManager::Change(PopupStyle style, const PopupData& data) {
  Debugb::Log("[flow] Change : ", PopupStyleName(_curStyle), " -> ", PopupStyleName(style));
  // Exit is only logged: the page, its sub-popups and the history stay as they are.
  if (style == PopupStyle::Exit) return;
  // The last node wins over _curStyle, since AddFlow, Push and Pop change the list without
  // touching _curStyle.
  const PopupStyle current = _listNode.empty() ? _curStyle : _listNode.back().Style;
  if (PopupManager* p = Popups()) p->Hide(current);
  AllHideSubPopup();
  _curStyle = style;
  if (PopupManager* p = Popups()) p->Show(style, data);
  AddFlow(style, data);
}

void FlowManager::Change(const FlowNode& node) { Change(node.Style, node.Data ? *node.Data : PopupData{}); }

FlowManager::FlowNode* FlowManager::AddFlow(PopupStyle style, const PopupData& data) {
  FlowNode node(style, data);
  Push(&node);
  return GetLastNode();
}

void FlowManager::Push(const FlowNode* node) {
  if (!node) {
    _listNode.clear();
    return;
  }
  FlowNode copy = *node;  // `node` may point into the list
  auto it = std::find_if(_listNode.begin(), _listNode.end(), [&](const FlowNode& n) { return n.Style == copy.Style; });
  // From A, B, C, pushing B leaves A and the new B. A style not yet listed gives an empty range,
  // so nothing is erased.
  _listNode.erase(it, _listNode.end());
  _listNode.push_back(std::move(copy));
}

void FlowManager::Pop() {
  if (!_listNode.empty()) _listNode.pop_back();
}

FlowManager::FlowNode* FlowManager::GetLastNode() { return _listNode.empty() ? nullptr : &_listNode.back(); }

void FlowManager::Back() {
  if (_listNode.size() < 2) {
    Change(FlowNode(PopupStyle::Exit, PopupData{}));
    return;
  }
  // A copy, because Change edits the list while still using the data. From A, B, C it reopens B
  // and leaves A, B.
  FlowNode target = _listNode[_listNode.size() - 2];
  Change(target);
}

FlowManager::FlowNode* FlowManager::AddBackFlow(PopupStyle style, const PopupData& data) {
  if (_listNode.empty()) return nullptr;  // needs a current page to slide under
  // From A, C, adding B gives A, B, C; the screen on show does not change.
  FlowNode last = _listNode.back();
  Pop();
  FlowNode node(style, data);
  Push(&node);
  Push(&last);
  return GetLastNode();
}

void FlowManager::UpdateFlow(PopupStyle style, const PopupData& data) {
  for (auto& n : _listNode)
    if (n.Style == style) {
      n.Data = data;
      return;
    }
}

PopupBase* FlowManager::AddSubPopup(PopupStyle style, const PopupData& data) {
  // Listed once: opening a listed style shows it again with the new data but keeps its place.
  if (std::find(_listSubPopup.begin(), _listSubPopup.end(), style) == _listSubPopup.end()) _listSubPopup.push_back(style);
  PopupBase* screen = Popups() ? Popups()->Show(style, data) : nullptr;
  if (!screen) Debugb::Log("[Flow] Not Fount PopupSub : ", PopupStyleName(style));
  return screen;
}

void FlowManager::CloseSubPopup(PopupStyle style) {
  auto it = std::find(_listSubPopup.begin(), _listSubPopup.end(), style);
  if (it == _listSubPopup.end()) {
    Debugb::Log("[Flow] Not Contain ListSubPopup = ", PopupStyleName(style));
    return;
  }
  if (PopupManager* p = Popups()) p->Hide(style);
  // Hide may run screen code that changes the list; find the entry again.
  it = std::find(_listSubPopup.begin(), _listSubPopup.end(), style);
  if (it != _listSubPopup.end()) _listSubPopup.erase(it);
}

void FlowManager::BackSubPopup() {
  if (_listSubPopup.empty() || _listSubPopup.back() == PopupStyle::None) {
    Debugb::Log("더 이상 서브 팝업 닫을 것이 없음.");
    return;
  }
  const PopupStyle last = _listSubPopup.back();
  // Removed before Hide, so code run by Hide already sees the shorter list.
  _listSubPopup.pop_back();
  if (PopupManager* p = Popups()) p->Hide(last);
}

void FlowManager::AllHideSubPopup() {
  // Taken out first so that screen code run by Hide can change the sub-popup list without
  // disturbing this loop; the clear puts the moved-from vector in a known state.
  auto listed = std::move(_listSubPopup);
  _listSubPopup.clear();
  for (size_t i = 0; i < listed.size(); ++i) {
    Debugb::Log("Hide SubPopup[", i, "] : ", PopupStyleName(listed[i]));
    if (PopupManager* p = Popups()) p->Hide(listed[i]);
  }
}

void FlowManager::AllBackSubPopup() { AllHideSubPopup(); }

void FlowManager::ChangeSubPopup(PopupStyle style, const PopupData& data) {
  AllHideSubPopup();
  AddSubPopup(style, data);
}

void FlowManager::PushSubPopupCloseAction(PopupStyle style, std::function<void()> action) {
  PopupBase* screen = Popups() ? Popups()->GetPopup(style) : nullptr;
  if (!screen) {
    Debugb::Log("[Popup] Not Find Page : ", PopupStyleName(style));
    return;
  }
  screen->SetCloseAction(std::move(action));
}

void FlowManager::Destroy() {
  // Only the records are dropped; nothing is hidden.
  _listNode.clear();
  _listSubPopup.clear();
  _curStyle = PopupStyle::None;
}

std::string FlowManager::ToString() const {
  std::string out;
  for (const auto& n : _listNode) out += PopupStyleName(n.Style) + " / ";
  return out;
}
