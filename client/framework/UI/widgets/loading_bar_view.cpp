#include "client/framework/UI/widgets/loading_bar_view.h"

void LoadingBarView::Init() {
  Show(false);
  SetText("", "");
  SetProgress(0, 0);
}

void LoadingBarView::Show(bool isShow) {
  if (auto* v = View.Get()) v->SetActive(isShow);
}

void LoadingBarView::SetText(const std::string& title, const std::string& desc) {
  if (auto* t = Title.Get()) t->SetText(title);
  if (auto* d = Desc.Get()) d->SetText(desc);
}

void LoadingBarView::SetProgress(float value, float max) {
  auto* bar = LoadingBar.Get();
  if (!bar) return;
  if (max <= 0) {
    value = 1;
    max = 1;
  }
  bar->SetMinValue(0);
  bar->SetMaxValue(max);  // the maximum first, so the value is not cut to an older maximum
  bar->SetValue(value);
}
