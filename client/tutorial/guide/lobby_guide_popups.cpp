/*
 * Runs two lobby popups and registers their component classes. For the picture tutorial, the popup
 * passes its Initialize and Show on to a presenter, which keeps the page index and connects the
 * buttons, while the view draws the page it is told to. For the hint, Open measures a button and
 * hands text and rectangle to the flow manager as Args; the popup's Show reads them back and the
 * view sizes and places the bubble. Both popups close through the flow manager, and without one
 * the close calls do nothing.
 */
#include "client/tutorial/guide/lobby_guide_popups.h"

#include <algorithm>

#include "client/data/debugb.h"
#include "client/data/str_meta.h"
#include "client/framework/UI/flow_manager.h"
#include "client/framework/assets/g_resource_manager.h"
#include "client/framework/facade_manager.h"
#include "platform/engine/templates/component_registry.h"

namespace {
void SetShown(engine::widgets::Button* b, bool on) {
  if (b) b->Owner()->SetActive(on);
}
void BackSubPopup() {
  if (FlowManager* f = FacadeManager::Flow.Get()) f->BackSubPopup();
}
// The picture tutorial may open over the attendance sheet or under it (whichever the lobby
// opened last): it closes itself by name, never the sheet.
void CloseTutorial() {
  if (FlowManager* f = FacadeManager::Flow.Get()) f->CloseSubPopup(PopupStyle::SubLobbyTutorial);
}
}  // namespace

// ---- the picture tutorial ----

void LobbyTutorialView::Init() {
  SetShown(Btn_Prior.Get(), false);
  SetShown(Btn_Next.Get(), true);
  SetShown(Btn_Close.Get(), false);
  SetShown(Btn_Skip.Get(), true);
}

// Pages count from 0 but picture numbers from 1, padded to two digits: page 0 in language 23 gives
// "Cards/total_guide_kor_01.png", page 9 ends in "_10.png". Any language other than 23 gets the
// "eng" pictures.
std::string LobbyTutorialView::PictureKey(int page) {
  const int n = page + 1;
  const std::string number = (n >= 0 && n < 10 ? "0" : "") + std::to_string(n);
  return std::string(PATH) + "_" + (StrMeta::GetLang() == 23 ? "kor" : "eng") + "_" + number + ".png";
}

std::string LobbyTutorialView::TitleId(int page) { return "LOBBY_TUTORIAL_TITLE_" + std::to_string(page + 1); }
std::string LobbyTutorialView::DescId(int page) { return "LOBBY_TUTORIAL_DESC_" + std::to_string(page + 1); }

// Close is switched on at the last page and not switched off here, so it stays visible while the
// player pages back, until Init hides it at the next opening. Skip is left as Init set it.
void LobbyTutorialView::Show(int page, int lastPage) {
  if (page == lastPage) SetShown(Btn_Close.Get(), true);
  SetShown(Btn_Prior.Get(), page != 0);
  SetShown(Btn_Next.Get(), page != lastPage);
  if (Txt_Title) Txt_Title->SetText(StrMeta::Get(TitleId(page)));
  if (Txt_Desc) Txt_Desc->SetText(StrMeta::Get(DescId(page)));
  shownKey_ = PictureKey(page);
  // Loads may finish out of order. Paging quickly from page 0 to page 1 takes tickets 1 and 2; if
  // the picture of ticket 1 arrives late, it no longer matches and is dropped. A null texture
  // leaves the former picture in place.
  const uint64_t ticket = ++ticket_;
  engine::Weak<LobbyTutorialView> self(this);
  GResourceManager::LoadAssetAsync<engine::render::TexturePtr>(
      shownKey_,
      [self, ticket](engine::render::TexturePtr t) {
        LobbyTutorialView* v = self.Get();
        if (v && v->ticket_ == ticket && v->Img_Guide && t) v->Img_Guide->SetTexture(std::move(t));
      },
      false);
}

// maxPage is the last index, not a count: 2 means three pages. isInit keeps a second call from
// connecting the handlers twice, and it stays false while the view is missing, so that a later
// call can still connect them.
void LobbyTutorialPresenter::Init() {
  maxPage = maxHomeTutoPage;
  curPage = 0;
  if (isInit || !TutorialView) return;
  isInit = true;
  engine::Weak<LobbyTutorialPresenter> self(this);
  LobbyTutorialView& v = *TutorialView.Get();
  if (v.Btn_Prior) v.Btn_Prior->OnClick().Connect([self] {
      if (auto* p = self.Get()) p->Prior();
    });
  if (v.Btn_Next) v.Btn_Next->OnClick().Connect([self] {
      if (auto* p = self.Get()) p->Next();
    });
  for (auto* b : {v.Btn_Skip.Get(), v.Btn_Close.Get()})
    if (b) b->OnClick().Connect([] { CloseTutorial(); });
}

void LobbyTutorialPresenter::Show() {
  curPage = 0;
  if (!TutorialView) return;
  // The view's Init has to come before its Show. With a single page (maxPage 0) Show turns Close
  // on and Next off, and the reverse order would undo both.
  TutorialView->Init();
  TutorialView->Show(curPage, maxPage);
}

// Wraps round from page 0 to the last page, as Next wraps from the last to 0, so curPage stays
// within 0 and maxPage even if a hidden button's handler is called.
void LobbyTutorialPresenter::Prior() {
  curPage = curPage > 0 ? curPage - 1 : maxPage;
  if (TutorialView) TutorialView->Show(curPage, maxPage);
}

void LobbyTutorialPresenter::Next() {
  curPage = curPage < maxPage ? curPage + 1 : 0;
  if (TutorialView) TutorialView->Show(curPage, maxPage);
}

void PopupSubLobbyTutorial::Initialize() {
  PopupSub::Initialize();
  if (Tutorial) Tutorial->Init();
}

void PopupSubLobbyTutorial::Show(const PopupData& data) {
  PopupSub::Show(data);
  if (Tutorial) Tutorial->Show();
}

// ---- the speech-bubble hint ----

void LobbyGuideView::Show(const std::string& message, engine::Vec3 position, engine::Vec2 buttonSize, bool centred) {
  // The text goes in first because the width and height of the bubble are measured from it below.
  if (TxT_Guide) {
    TxT_Guide->SetAlignment(centred ? engine::ui::TextAlignment::UpperCenter : engine::ui::TextAlignment::UpperLeft);
    TxT_Guide->SetText(message);
  }
  engine::GameObject* bubble = window.Get();
  if (!bubble) return;
  engine::Transform& t = bubble->GetTransform();
  // As wide as the words need, up to the template's width, inside which they wrap.
  if (maxWidth_ <= 0) maxWidth_ = t.Size().x;
  // Padding is what the bubble has beyond its text. With a bubble of 400, a text box of 360 and
  // words that need 200, the bubble becomes 200 + 40 + 8 = 248 wide.
  const float padding = TxT_Guide ? t.Size().x - TxT_Guide->Owner()->GetTransform().Size().x : 0;
  const float wanted = TxT_Guide ? TxT_Guide->PreferredWidth() + padding + 8 : maxWidth_;
  t.SetSize({std::min(maxWidth_, wanted), t.Size().y});
  // Read after the width is set, so that the height is that of the words as they wrap in it.
  const float h = (TxT_Guide ? TxT_Guide->PreferredHeight() : 0) + 65;
  t.SetSize({t.Size().x, h});
  engine::Vec3 screen[4];  // the view covers the screen
  Owner()->GetTransform().WorldCorners(screen);
  constexpr float kMargin = 12, kGap = 8;
  // Above the button when the bubble fits there, else below it, so that the button (and what
  // lies above a button near the top, the top bar) stays in sight. A bubble too tall for
  // either side takes the roomier one and is kept on the screen.
  const float buttonTop = position.y + buttonSize.y * 0.5f, buttonBottom = position.y - buttonSize.y * 0.5f;
  // With a screen from 0 to 1080 and a button 60 high centred at y 1000, the room above is 1068 -
  // 1038 = 30 and below 962 - 12 = 950, so a bubble 120 high goes below with its top at 962.
  const float roomAbove = screen[2].y - kMargin - (buttonTop + kGap);
  const float roomBelow = (buttonBottom - kGap) - (screen[0].y + kMargin);
  const bool above = h <= roomAbove || (h > roomBelow && roomAbove >= roomBelow);
  const float top = above ? buttonTop + kGap + h : buttonBottom - kGap;  // the pivot is at the top
  t.SetWorldPosition({position.x + buttonSize.x * 0.5f - 5, top, position.z});
  // A button near an edge would push the bubble, and the words in it, off the screen.
  engine::Vec3 corners[4];
  // The corners are taken after the move, as they depend on it. A right edge at 1930 on a screen
  // ending at 1920 moves the bubble left by 22. Left and top are tested first, so a bubble too
  // large for the screen keeps those edges in view.
  t.WorldCorners(corners);
  engine::Vec3 p = t.WorldPosition();
  if (corners[0].x < screen[0].x + kMargin) p.x += screen[0].x + kMargin - corners[0].x;
  else if (corners[2].x > screen[2].x - kMargin) p.x -= corners[2].x - (screen[2].x - kMargin);
  if (corners[2].y > screen[2].y - kMargin) p.y -= corners[2].y - (screen[2].y - kMargin);
  else if (corners[0].y < screen[0].y + kMargin) p.y += screen[0].y + kMargin - corners[0].y;
  t.SetWorldPosition(p);
}

void LobbyGuideView::HideView() { BackSubPopup(); }

void PopupSubGuide::Initialize() {
  PopupSub::Initialize();
  if (!GuideView) return;
  GuideView->Init();
  if (GuideView->BackGround) {
    // The background needs a button component to receive taps; one is added only if the template
    // did not bring it.
    if (!GuideView->BackGround->Owner()->GetComponent<engine::widgets::Button>())
      GuideView->BackGround->Owner()->AddComponent<engine::widgets::Button>();
    engine::Weak<LobbyGuideView> view(GuideView.Get());
    GuideView->BackGround->Owner()->GetComponent<engine::widgets::Button>()->OnClick().Connect([view] {
      if (LobbyGuideView* v = view.Get()) v->HideView();
    });
  }
}

void PopupSubGuide::Show(const PopupData& data) {
  PopupSub::Show(data);
  // Data of another type, or none, leaves the bubble as it was, although the base class has
  // already handled the call.
  const Args* args = data.Get<Args>();
  if (!args || !GuideView) return;
  GuideView->Show(args->message, args->position, args->buttonSize, args->centred);
}

void PopupSubGuide::Open(const std::string& message, const engine::GameObject* button, bool centred) {
  FlowManager* flow = FacadeManager::Flow.Get();
  if (!flow || !button) return;
  const engine::Transform& t = button->GetTransform();
  Args args;
  args.message = message;
  // Position and size are read once, at the time of the call, so the bubble does not follow a
  // button that moves later.
  args.position = t.WorldPosition();
  args.buttonSize = t.Size();
  args.centred = centred;
  flow->AddSubPopup(std::move(args));
}

void RegisterLobbyGuideComponents() {
  auto& r = engine::ComponentRegistry::Get();
  // PopupSubGuide is registered last, so finding it means that the whole list has been through
  // here. Keep it last when adding classes.
  if (r.Find("PopupSubGuide")) return;
  r.Register<LobbyTutorialView>("LobbyTutorialView")
      .Bind("Img_Guide", &LobbyTutorialView::Img_Guide)
      .Bind("Btn_Skip", &LobbyTutorialView::Btn_Skip)
      .Bind("Btn_Prior", &LobbyTutorialView::Btn_Prior)
      .Bind("Btn_Next", &LobbyTutorialView::Btn_Next)
      .Bind("Btn_Close", &LobbyTutorialView::Btn_Close)
      .Bind("Txt_Title", &LobbyTutorialView::Txt_Title)
      .Bind("Txt_Desc", &LobbyTutorialView::Txt_Desc);
  r.Register<LobbyTutorialPresenter>("LobbyTutorialPresenter",
                                     [](LobbyTutorialPresenter& c, const engine::PropertyReader& p) {
                                       // Init copies this value into maxPage, so it has to be read
                                       // before Init runs to have an effect.
                                       p.Read("maxHomeTutoPage", c.maxHomeTutoPage);
                                     })
      .Bind("TutorialView", &LobbyTutorialPresenter::TutorialView);
  r.Register<PopupSubLobbyTutorial>("PopupSubLobbyTutorial")
      .BindExplicit("Canvas", &PopupSubLobbyTutorial::Canvas)
      .Bind("Tutorial", &PopupSubLobbyTutorial::Tutorial);
  r.Register<LobbyGuideView>("LobbyGuideView")
      .Bind("BackGround", &LobbyGuideView::BackGround)
      .Bind("window", &LobbyGuideView::window)
      .Bind("TxT_Guide", &LobbyGuideView::TxT_Guide);
  r.Register<PopupSubGuide>("PopupSubGuide")
      .BindExplicit("Canvas", &PopupSubGuide::Canvas)
      .Bind("GuideView", &PopupSubGuide::GuideView);
}
