#pragma once
// The page flow of a menu scene: the visited pages with the data each was opened with, the
// current page, and the open sub-popups in opening order. One per menu scene.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/framework/UI/popup_data.h"
#include "client/framework/UI/popup_style.h"
#include "platform/engine/component.h"

class PopupBase;

class FlowManager : public engine::Component {
 public:
  struct FlowNode {
    PopupStyle Style = PopupStyle::None;
    std::optional<PopupData> Data;  // kept only when there is a record
    FlowNode() = default;
    FlowNode(PopupStyle style, const std::optional<PopupData>& data);
  };

  const char* TypeName() const override { return "FlowManager"; }

  void Change(PopupStyle style, const PopupData& data);
  void Change(const FlowNode& node);
  // The typed calls: the record's screen, opened with it.
  template <PopupArgs A>
  void Change(A args) {
    Change(A::kStyle, PopupData(std::move(args)));
  }
  template <PopupArgs A>
  PopupBase* AddSubPopup(A args) {
    return AddSubPopup(A::kStyle, PopupData(std::move(args)));
  }
  template <PopupArgs A>
  void ChangeSubPopup(A args) {
    ChangeSubPopup(A::kStyle, PopupData(std::move(args)));
  }
  FlowNode* AddFlow(PopupStyle style, const PopupData& data);
  void Push(const FlowNode* node);
  void Pop();
  FlowNode* GetLastNode();
  void Back();
  FlowNode* AddBackFlow(PopupStyle style, const PopupData& data);
  void UpdateFlow(PopupStyle style, const PopupData& data);

  PopupBase* AddSubPopup(PopupStyle style, const PopupData& data);
  void CloseSubPopup(PopupStyle style);
  void BackSubPopup();
  void AllHideSubPopup();
  void AllBackSubPopup();
  void ChangeSubPopup(PopupStyle style, const PopupData& data);
  void PushSubPopupCloseAction(PopupStyle style, std::function<void()> action);

  PopupStyle CurStyle() const { return _curStyle; }
  void Destroy();
  // Every listed page's style name followed by " / ".
  std::string ToString() const;

  const std::vector<FlowNode>& Nodes() const { return _listNode; }
  const std::vector<PopupStyle>& SubPopups() const { return _listSubPopup; }

 private:
  PopupStyle _curStyle = PopupStyle::None;
  std::vector<FlowNode> _listNode;
  std::vector<PopupStyle> _listSubPopup;
};
