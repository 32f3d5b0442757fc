/*
 * Steps through a list of guide pages, moving a focus and a dialog box from one to the next.
 * SetGuide prepares the texts and the end callback, ShowGuide displays the page at `index`, and
 * NextGuide presses the page's control and advances. The loop is closed by the callback ShowGuide
 * hands to either the focus or the dialog.
 */
#include "client/tutorial/guide/guide_view.h"

#include "client/data/str_meta.h"
#include "client/framework/assets/g_resource_manager.h"
#include "client/tutorial/views/dialog_view.h"
#include "client/tutorial/views/tutorial_focus_view.h"

void GuideListView::SetClick() {
  // A control that is not on screen is not pressed (the page is passed over).
  if (!useTouch || !Box || !Box->ActiveInHierarchy()) return;
  if (auto* b = Box->GetComponent<engine::widgets::Button>()) b->OnClick().Emit();
}

void GuideView::Awake() { HideView(); }

void GuideView::Start() {
  // SetGuide also calls Start directly, so the flag keeps the button from being connected twice,
  // which would run the handler twice per click.
  if (buttonConnected_ || !GuideButton) return;
  buttonConnected_ = true;
  engine::Weak<GuideView> self(this);
  GuideButton->OnClick().Connect([self] {
    if (GuideView* v = self.Get()) v->OnClickGuideButton();
  });
}

void GuideView::Init() {
  if (FocusView) FocusView->Init();
  if (dialogView) dialogView->HideView();
}

std::string GuideView::PageText(int page) {
  const std::string id = std::string("ACCESS_VIEW_GUIDE_") + std::to_string(page);
  return StrMeta::Get(id);
}

GuideListView* GuideView::Page() const {
  return index >= 0 && index < static_cast<int>(guideLists.size()) ? guideLists[static_cast<size_t>(index)].Get()
                                                                     : nullptr;
}

void GuideView::SetGuide(bool once, std::function<void(int)> endAction) {
  Start();
  index = 0;
  guideTexts.clear();
  for (size_t i = 0; i < guideLists.size(); ++i) guideTexts.push_back(PageText(static_cast<int>(i)));
  m_OnceGuide = once;
  actionEnd = std::move(endAction);
  ShowGuide();
}

void GuideView::ShowGuide() {
  GuideListView* page = Page();
  if (!page) {
    HideView();
    return;
  }
  isGuide = true;
  // In once mode a page without a tap is passed over through NextGuide, which also ends the guide
  // if it was the last.
  if (!page->useTouch && m_OnceGuide) {
    NextGuide();
    return;
  }
  engine::Weak<GuideView> self(this);
  auto next = [self] {
    if (GuideView* v = self.Get()) v->NextGuide();
  };
  if (FocusView)
    FocusView->Show(page->Box.Get(), page->useTouch ? std::function<void()>(next) : std::function<void()>(), -1,
                    page->useTouch);
  if (dialogView) {
    const std::string text = index < static_cast<int>(guideTexts.size()) ? guideTexts[static_cast<size_t>(index)] : "";
    dialogView->SetMessage("", text, page->useTouch ? std::function<void()>() : std::function<void()>(next), false);
    if (page->Text) GResourceManager::SetParent(dialogView->Owner(), page->Text.Get());
  }
}

// Calls itself to pass over hidden pages. With three pages and the second hidden, index goes 0, 1,
// 2: page 1 is not pressed, page 2 is shown, and the next call ends with actionEnd(2).
void GuideView::NextGuide() {
  if (GuideListView* page = Page()) page->SetClick();
  if (index + 1 < static_cast<int>(guideTexts.size())) {
    ++index;
    GuideListView* page = Page();
    if (page && page->Box && page->Box->ActiveInHierarchy())
      ShowGuide();
    else
      NextGuide();
    return;
  }
  HideView();
  if (actionEnd) actionEnd(index);
}

void GuideView::OnClickGuideButton() {
  // Ignored while a guide is open. A replay keeps the texts, the once mode and the end action of
  // the last SetGuide.
  if (isGuide) return;
  index = 0;
  ShowGuide();
}

void GuideView::HideView() {
  isGuide = false;
  if (FocusView) FocusView->HideView();
  if (dialogView) dialogView->HideView();
}
