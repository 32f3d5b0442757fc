/*
 * Presents the speaker, focus and element-table steps over the match and hands each step's
 * completion callback to the piece that can end it: a speaker box, the table's button, or the
 * focus with the box beside it. A step marked skip is set up like any other, then hidden and
 * completed within the same call. Init brings the pieces to their hidden starting state and keeps
 * the callback for the exit button.
 */
#include "client/tutorial/views/tutorial_view.h"

#include <cmath>

#include "client/data/const.h"
#include "client/data/str_meta.h"
#include "client/framework/assets/g_resource_manager.h"
#include "client/data/debugb.h"
#include "client/tutorial/views/dialog_view.h"
#include "client/tutorial/views/tutorial_focus_view.h"

namespace {
void SetShown(engine::GameObject* o, bool on) {
  if (o) o->SetActive(on);
}
// Takes a component and switches the object that owns it; a reference that is unset or gone is
// ignored.
template <class C>
void SetShown(const engine::Weak<C>& c, bool on) {
  if (C* p = c.Get()) SetShown(p->Owner(), on);
}
// A box beside a focus sits on the other half of the screen, so it never covers the target.
void PlaceAwayFrom(DialogView* box, engine::GameObject* target) {
  if (!box || !target || !box->dialogBox) return;
  engine::Transform& t = box->dialogBox->GetTransform();
  engine::Vec2 at = t.AnchoredPosition();
  // Only the size of the offset is kept and its sign is chosen anew, so a reused box can change
  // halves from step to step. An offset of -200 becomes 200 when targetY is negative, and stays
  // -200 when it is zero or more.
  const float half = std::abs(at.y);
  const float targetY = target->GetTransform().WorldPosition().y - box->Owner()->GetTransform().WorldPosition().y;
  at.y = targetY < 0 ? half : -half;
  t.SetAnchoredPosition(at);
}
}  // namespace

void TutorialView::Init(RacesType localSide, std::function<void()> onExit) {
  onExit_ = std::move(onExit);
  if (RunnerDialogView) RunnerDialogView->HideView();
  if (EnterpriseDialogView) EnterpriseDialogView->HideView();
  if (SystemDialogView) SystemDialogView->HideView();
  SetShown(ElementalObject, false);
  SetShown(HandLock.Get(), true);
  SetShown(RunnerFieldFocus.Get(), localSide == RacesType::Runner);
  SetShown(EnterpriseFieldFocus.Get(), localSide != RacesType::Runner);
  if (FocusView) FocusView->Init();
  // The flag guards the mirroring below as well as the press handler: a second Init would
  // otherwise flip the button back to its first side and connect it again.
  if (Btn_Exit && !exitConnected_) {
    exitConnected_ = true;
    if (auto* label = Btn_Exit->Owner()->GetComponentInChildren<engine::ui::Text>(true); label && StrMeta::Has("EXIT"))
      label->SetText(StrMeta::Get("EXIT"));
    engine::Weak<TutorialView> self(this);
    Btn_Exit->OnClick().Connect([self] {
      if (TutorialView* v = self.Get()) v->OnExit();
    });
    if (localSide == RacesType::Demon) {
      // The mirror image of its place: the same inset from the other edge.
      engine::Transform& t = Btn_Exit->Owner()->GetTransform();
      const engine::Vec2 amin = t.AnchorMin(), amax = t.AnchorMax(), pivot = t.Pivot(), at = t.AnchoredPosition();
      // Mirroring swaps the roles of the two anchors, which keeps the minimum below the maximum:
      // 0.8 to 1 becomes 0 to 0.2. A pivot of 1 with an offset of -20 likewise becomes a pivot of
      // 0 with an offset of 20.
      t.SetAnchors({1 - amax.x, amin.y}, {1 - amin.x, amax.y});
      t.SetPivot({1 - pivot.x, pivot.y});
      t.SetAnchoredPosition({-at.x, at.y});
    }
  }
}

void TutorialView::OnExit() {
  if (isTouch) return;
  isTouch = true;
  if (onExit_) onExit_();
}

void TutorialView::Hide() {
  if (FocusView) FocusView->HideView();
  if (RunnerDialogView) RunnerDialogView->HideView();
  if (EnterpriseDialogView) EnterpriseDialogView->HideView();
  if (SystemDialogView) SystemDialogView->HideView();
  HideElemental();
}

void TutorialView::ShowScenario(TutorialData& step, std::function<void()> action) {
  DialogView* box = nullptr;
  switch (step.actionType) {
    case TutorialActionType::ActorSystem: box = SystemDialogView.Get(); break;
    case TutorialActionType::ActorRunner:
      // The step's actionCode picks the portrait: 2001 gives "Tutorial/Images/actor_2001", and
      // SetCharacter adds the extension.
      if (RunnerDialogView)
        box = RunnerDialogView->SetCharacter("Tutorial/Images/actor_" + std::to_string(step.actionCode));
      break;
    case TutorialActionType::ActorEnterprise:
      if (EnterpriseDialogView)
        box = EnterpriseDialogView->SetCharacter("Tutorial/Images/actor_" + std::to_string(step.actionCode));
      break;
    default:
      Debugb::LogWarning("[tutorial] step ", step.num, " names no speaker");
      break;
  }
  if (box) box->SetMessage(step.actorName, step.actorText, action, true);
  // Hide closes the boxes through HideView, which does not run their stored action, so a skipped
  // step is completed by the call below alone.
  if (step.skip) {
    Hide();
    action();
  }
}

std::string TutorialView::ElementalTableKey() {
  return std::string("Characters/elemental_table_") + (StrMeta::GetLang() == 23 ? "kor" : "eng") + ".png";
}

void TutorialView::ShowElemental(TutorialData& step, std::function<void()> action) {
  // The table is shown without waiting for its picture. The ticket keeps a slow load begun by an
  // earlier step from overwriting the picture of a later one.
  const uint64_t ticket = ++elementalTicket_;
  engine::Weak<TutorialView> self(this);
  GResourceManager::LoadAssetAsync<engine::render::TexturePtr>(
      ElementalTableKey(),
      [self, ticket](engine::render::TexturePtr t) {
        TutorialView* v = self.Get();
        if (v && v->elementalTicket_ == ticket && v->Img_ElementalTable && t) v->Img_ElementalTable->SetTexture(std::move(t));
      },
      true);
  SetShown(ElementalObject, true);
  if (ElementalName) ElementalName->SetText(step.actorName);
  if (ElementalText) ElementalText->SetText(Const::ConvertTextArea(step.actorText));
  elementalAction_ = action;
  // The handler is connected once for the life of the view and reads elementalAction_ at the
  // moment of the press, so later steps only have to replace the stored action.
  if (ElementalObject && !elementalConnected_) {
    elementalConnected_ = true;
    ElementalObject->OnClick().Connect([self] {
      TutorialView* v = self.Get();
      if (!v || !v->elementalAction_) return;
      // Moved out first because HideElemental clears the member. Running it last lets it start
      // another element-table step without that step's action being wiped.
      auto done = std::move(v->elementalAction_);
      v->HideElemental();
      done();
    });
  }
  // Hide also clears elementalAction_, so the completion has to come from the parameter, which was
  // copied into the member above and not moved.
  if (step.skip) {
    Hide();
    action();
  }
}

void TutorialView::HideElemental() {
  elementalAction_ = nullptr;
  SetShown(ElementalObject, false);
}

// Points at the target and, if the step names a speaker or an actor name, adds a box beside it.
// The focus and a speaker's box receive the same action, so either can complete the step.
// Portraits are the fixed one of each side here, whereas ShowScenario takes them from actionCode.
void TutorialView::FocusViewShow(engine::GameObject* target, TutorialData& step, std::function<void()> action,
                                 bool useTouch) {
  if (FocusView) FocusView->Show(target, action, static_cast<float>(step.timer), useTouch);
  DialogView* box = nullptr;
  if (step.actionType == TutorialActionType::ActorEnterprise && EnterpriseDialogView) {
    box = EnterpriseDialogView->SetCharacter(kDemonPortrait);
    box->SetMessage(step.actorName, step.actorText, action, false);
  } else if (step.actionType == TutorialActionType::ActorRunner && RunnerDialogView) {
    box = RunnerDialogView->SetCharacter(kRunnerPortrait);
    box->SetMessage(step.actorName, step.actorText, action, false);
  } else if (!step.actorName.empty() && SystemDialogView) {
    box = SystemDialogView.Get();
    // When the touch hint is asked for, the system box gets no action and so shows no close
    // button; the step then ends through the focus itself, by its tap or its timer.
    box->SetMessage(step.actorName, step.actorText, useTouch ? std::function<void()>() : action, false);
  }
  // With no box chosen this does nothing, and the focus stands alone.
  PlaceAwayFrom(box, target);
  if (step.skip) {
    // Completed here, once: the focus's own automatic completion must not follow.
    if (FocusView) FocusView->Cancel();
    Hide();
    action();
  }
}
