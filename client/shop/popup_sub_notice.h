#pragma once
// The notices popup: the service's published notices by title and date, one opened in a detail
// window. Notice texts come from the operators' service and are always shown literally.
#include <functional>
#include <vector>

#include "client/framework/UI/popup_base.h"
#include "client/net/backend/backend_packets.h"
#include "platform/engine/lifetime.h"
#include "platform/engine/ui/text.h"

class PopupSubNotice : public PopupSub {
 public:
  const char* TypeName() const override { return "PopupSubNotice"; }
  using Source = std::function<void(engine::Lifetime, std::function<void(const std::vector<NoticeDBData>*)>)>;

  engine::Weak<engine::GameObject> Rows, btn_Close, go_DetailWindow, btn_DetailClose, img_DetailBack;
  engine::Weak<engine::ui::Text> txt_Header, txt_content, txt_title, txt_author, txt_date, txt_DetailClose, txt_Empty;

  void Initialize() override;
  void Show(const PopupData& data) override;
  void ShowDetailPage(int index);
  // Where the list comes from (the backend client's cached notices unless a test says else).
  Source source;
  int ShownRows() const;
  engine::GameObject* Row(int index) const;

 private:
  void ResetRows();
  void SetListSlots(const std::vector<NoticeDBData>* list);
  std::vector<engine::Weak<engine::GameObject>> rows_;
  std::vector<NoticeDBData> shown_;
  bool built_ = false;
};
