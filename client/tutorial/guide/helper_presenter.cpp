#include "client/tutorial/guide/helper_presenter.h"

#include "client/data/meta_data_manager.h"
#include "client/framework/facade_manager.h"
#include "client/rules/const_match.h"
#include "client/rules/skylatch_main.h"
#include "platform/rx/timers.h"
#include "platform/rx/watch.h"

void HelperPresenter::Init(SkylatchMain* root, MatchPresenterLink* presenter) {
  m_MainGame = root;
  m_Manager = presenter;
}

void HelperPresenter::Load(engine::GameObject* box) {
  if (!box) return;
  HelperView* view = box->GetComponent<HelperView>();
  if (!view) {
    view = box->AddComponent<HelperView>();
    view->HelpText = box->GetComponentInChildren<engine::ui::Text>(true);
  }
  Load(view);
}

void HelperPresenter::Load(HelperView* view) {
  if (!view || !m_MainGame || loaded_) return;
  loaded_ = true;
  m_HelperView = view;
  view->UpdateText("");
  prevTimeTick = m_MainGame->GetTick();
  SkylatchMain* main = m_MainGame;
  engine::Weak<HelperPresenter> self(this);
  rx::Watch(this, [main] {
    const PlayerData& d = main->GetPlayerData(RacesType::Demon);
    return std::pair<int32_t, int32_t>(d.actionPoint, d.actionPointMax);
  }).Subscribe([self](const std::pair<int32_t, int32_t>& sp) {
      if (HelperPresenter* p = self.Get()) p->UpdateActionPoint(sp.first, sp.second);
    })
      .AddTo(this);
  rx::Watch(this, [main] { return main->GetPlayerData(RacesType::Demon).credit; })
      .Subscribe([self](const int32_t& credit) {
        if (HelperPresenter* p = self.Get()) p->UpdateCredit(credit);
      })
      .AddTo(this);
  rx::Watch(this, [main] { return main->Message().InGameSystemMsg; })
      .Subscribe([self](const std::string& msg) {
        HelperPresenter* p = self.Get();
        if (p && !msg.empty()) p->AddString(msg);
      })
      .AddTo(this);
}

void HelperPresenter::UpdateActionPoint(int32_t ap, int32_t max) {
  disposeActionPoint.Dispose();
  if (ap < max) return;
  AddString(kSpFull);
  engine::Weak<HelperPresenter> self(this);
  disposeActionPoint = rx::Timer(kIdleSeconds, this).Subscribe([self](const int64_t&) {
    if (HelperPresenter* p = self.Get()) p->AddString(kSpIdle);
  });
}

void HelperPresenter::UpdateCredit(int32_t credit) {
  for (size_t i = 0; i < std::size(kCreditSteps); ++i) {
    if (prevCredit < kCreditSteps[i] && kCreditSteps[i] <= credit) {
      prevCredit = kCreditSteps[i];
      AddString(kCreditHints[i]);
    }
  }
}

void HelperPresenter::AddString(int64_t id) {
  static const HelperMetaData builtIn;  // the same texts, before the chart manager exists
  const MetaDataManager* meta = FacadeManager::Meta;
  const std::string* text = (meta && meta->Helper ? *meta->Helper : builtIn).Get(id);
  AddString(text ? *text : std::string());
}

void HelperPresenter::AddString(const std::string& text) {
  listString.push_back(text);
  UpdateString();
}

void HelperPresenter::UpdateString() {
  const size_t max = static_cast<size_t>(Const::MAX_HELPER_LINE);
  if (listString.size() > max) listString.erase(listString.begin(), listString.end() - static_cast<std::ptrdiff_t>(max));
  std::string out;
  for (const std::string& line : listString) out += line + "\n";
  if (HelperView* v = m_HelperView.Get()) v->UpdateText(out);
}
