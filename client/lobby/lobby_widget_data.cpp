/*
 * Turns a fixed table of names, descriptions and icons into the widget list, numbering the entries
 * by their row.
 */
#include "client/lobby/lobby_widget_data.h"

std::vector<LobbyWidgetData> lobby_widgets::Build() {
  struct Row {
    const char *name, *desc, *icon;
  };
  static const Row rows[] = {
      {"WIDGET_NOTICE", "공지 사항 바로 가기", "icon_w_notice"},
      {"WIDGET_RANKING", "랭킹 바로 가기", "icon_w_ranking"},
      {"WIDGET_DAILY_CHECK", "출석 체크 바로 가기", "icon_w_daily"},
      {"WIDGET_TUTORIAL_RUNNER", "러너 튜토리얼 실행", "icon_w_tutorial"},
      {"WIDGET_TUTORIAL_DEMON", "마족 튜토리얼 실행", "icon_w_demon"},
      {"WIDGET_CAFE", "카페 바로 가기", "icon_w_cafe"},
      {"WIDGET_OPENCHAT", "오픈채팅방으로 이동", "icon_w_chat"},
      {"WIDGET_OPTION", "설정 바로 가기", "icon_w_option"},
      {"WIDGET_EVENT", "이벤트 바로 가기", "icon_w_event"},
      {"WIDGET_MAIL", "메일함 바로 가기", "icon_w_mail"},
      {"WIDGET_OPENING", "오프닝 바로 가기", "icon_w_opening"},
  };
  std::vector<LobbyWidgetData> list;
  int32_t order = 0;
  for (const Row& r : rows) {
    LobbyWidgetData d;
    // The row's position gives the id: the fourth row gets 90000001 + 3 = 90000004. GoToWidget
    // switches on that same offset, so moving a row changes what a tap on it does.
    d.Id = FirstId + order;
    d.OrderIndex = order++;
    d.NameText = r.name;
    d.DescText = r.desc;
    d.IconFileName = std::string("UI/Lobby/") + r.icon + ".png";
    list.push_back(std::move(d));
  }
  return list;
}
