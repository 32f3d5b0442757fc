#include "client/lobby/lobby_top_presenter.h"

#include <cctype>

#include "client/data/account_data.h"
#include "client/data/enum_names.h"
#include "client/data/level_meta_data.h"
#include "client/data/meta_data_manager.h"
#include "client/framework/UI/widgets/gauge_slider_with_text.h"
#include "client/framework/data_facade.h"
#include "client/framework/facade_manager.h"
#include "client/lobby/card_tile_texts.h"
#include "client/lobby/lobby_view_util.h"
#include "client/lobby/popup_lobby.h"

void LobbyTopInfoView::SetValueText(int64_t value) { lobby_view::SetText(ValueText, ThousandsText(value)); }

LobbyTopInfoView* LobbyTopView::Info(TopInfoType type) const {
  const size_t i = static_cast<size_t>(type);
  return i < InfoViewList.size() ? InfoViewList[i].Get() : nullptr;
}

void LobbyTopView::SetInfoViewValue(TopInfoType type, int64_t value) {
  if (LobbyTopInfoView* info = Info(type)) info->SetValueText(value);
}

void LobbyTopView::SetAccountInfo(ClassType classType) {
  AccountData& account = DataFacade::Account();
  MetaDataManager* meta = FacadeManager::Meta;
  const int64_t cur = meta ? meta->Level->GetAccountCurExp(classType) : 0;
  const int64_t need = meta ? meta->Level->GetAccountNeedExp(classType) : 0;
  std::string name(EnumName(classType));
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  lobby_view::SetSprite(AccountClassIcon, "UI/Shop/class_" + name + ".png");
  if (GaugeSliderWithText* gauge = AccountView.Get()) {
    const std::string level = std::to_string(account.user().Level.Level);
    // A level that needs nothing more shows a full gauge.
    if (need <= 0) gauge->SetSlider(0, 1, 1, level);
    else gauge->SetSlider(0, static_cast<float>(need), static_cast<float>(cur), level);
  }
}

void LobbyTopPresenter::Init(PopupLobby& lobby) {
  LobbyTopView* view = View.Get();
  if (!view) return;
  // The counters follow the account's values as they change, whoever changed them.
  AccountData& account = DataFacade::Account();
  engine::Weak<LobbyTopView> viewW(view);
  account.ObservableDia().Subscribe([viewW](const int32_t& dia) {
    if (LobbyTopView* v = viewW.Get()) v->SetInfoViewValue(LobbyTopView::TopInfoType::DIA, dia);
  }).AddTo(static_cast<engine::Component*>(this));
  account.ObservableGold().Subscribe([viewW](const int32_t& gold) {
    if (LobbyTopView* v = viewW.Get()) v->SetInfoViewValue(LobbyTopView::TopInfoType::GOLD, gold);
  }).AddTo(static_cast<engine::Component*>(this));
  account.ObservableAccountExp().Subscribe([viewW](const int64_t&) {
    if (LobbyTopView* v = viewW.Get()) v->SetAccountInfo(DataFacade::Account().user().MyClass);
  }).AddTo(static_cast<engine::Component*>(this));
  engine::Weak<PopupLobby> page(&lobby);
  const std::pair<LobbyTopView::TopInfoType, int> plus[] = {{LobbyTopView::TopInfoType::GOLD, GoldSection},
                                                            {LobbyTopView::TopInfoType::DIA, DiaSection}};
  for (const auto& [type, section] : plus)
    if (LobbyTopInfoView* info = view->Info(type))
      lobby_view::OnClick(info->PlusButton.Get(), [page, s = section] {
        if (auto* l = page.Get()) l->OpenShopSection(s);
      });
}

void LobbyTopPresenter::Refresh() {
  LobbyTopView* view = View.Get();
  if (!view) return;
  AccountData& account = DataFacade::Account();
  view->SetInfoViewValue(LobbyTopView::TopInfoType::GOLD, account.Coin());
  view->SetInfoViewValue(LobbyTopView::TopInfoType::DIA, account.Dia());
  view->SetAccountInfo(account.user().MyClass);
}
