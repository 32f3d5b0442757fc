/*
 * Shows a text box and runs a callback when the player closes it. SetMessage makes the box visible
 * and stores the callback; the close button calls the virtual Hide, which hides the box and then
 * runs it. The speaker's box sends its text through a reactive property, whose subscription from
 * ObservableInit writes it to the label, and lets a press close the box only while the next marker
 * is visible.
 */
#include "client/tutorial/views/dialog_view.h"

#include "client/data/const.h"
#include "client/framework/assets/object_pool.h"
#include "client/data/debugb.h"

namespace {
void SetShown(engine::GameObject* o, bool on) {
  if (o) o->SetActive(on);
}
}  // namespace

void DialogView::Awake() {
  ObservableInit();
  if (Background) SetShown(Background->Owner(), false);
}

void DialogView::ObservableInit() {
  // The flag is set only once a button exists, so a call made before that can be repeated.
  // Connecting twice would run the close action twice for one press.
  if (observed_ || !CloseButton) return;
  observed_ = true;
  engine::Weak<DialogView> self(this);
  CloseButton->OnClick().Connect([self] {
    if (DialogView* v = self.Get()) v->Hide();
  });
}

void DialogView::SetMessage(const std::string& actorName, const std::string& actorText,
                            std::function<void()> closeAction, bool showBG) {
  Owner()->SetActive(true);
  if (Background) SetShown(Background->Owner(), showBG);
  SetShown(dialogBox.Get(), true);
  if (CloseButton) SetShown(CloseButton->Owner(), static_cast<bool>(closeAction));
  UpdateString(actorText);
  if (!actorName.empty() && Name) Name->SetText("[" + actorName + "]");
  m_CloseAction = std::move(closeAction);
}

void DialogView::UpdateString(const std::string& text) {
  if (dialogText) dialogText->SetText(Const::ConvertTextArea(text));
}

void DialogView::Hide() {
  // The box is hidden before the action runs, because the action may show this same box again with
  // the next line.
  HideView();
  if (m_CloseAction) {
    auto action = m_CloseAction;  // the action may replace the stored one
    action();
  }
}

void DialogView::HideView() {
  Owner()->SetActive(false);
  if (Background) SetShown(Background->Owner(), false);
  if (CloseButton) SetShown(CloseButton->Owner(), false);
}

void DialogCharacterView::ObservableInit() {
  DialogView::ObservableInit();
  engine::Weak<DialogCharacterView> self(this);
  strText.AsObservable()
      .Subscribe([self](const std::string& text) {
        if (DialogCharacterView* v = self.Get()) v->UpdateString(text);
      })
      .AddTo(this);
}

void DialogCharacterView::SetMessage(const std::string& actorName, const std::string& actorText,
                                     std::function<void()> closeAction, bool showBG) {
  DialogView::SetMessage(actorName, actorText, std::move(closeAction), showBG);
  SetShown(NextObject.Get(), false);
  if (dialogText) dialogText->SetText("");
  // Emptying the property first makes the full text a change of value even when the same line is
  // shown twice in a row.
  strText.SetValue("");
  strFullDialogText = actorText;
  ShowFullText();
}

void DialogCharacterView::ShowFullText() {
  strText.SetValue(strFullDialogText);
  SetShown(NextObject.Get(), true);
}

void DialogCharacterView::Hide() {
  // The next marker doubles as the sign that the whole text is visible. SetMessage ends in
  // ShowFullText, which turns it on, so the first press already closes the box.
  if (NextObject && NextObject->ActiveSelf())
    DialogView::Hide();
  else
    ShowFullText();
}

DialogCharacterView* DialogCharacterView::SetCharacter(const std::string& key) {
  if (!character || key.empty()) return this;
  std::string file = key;
  // The search for a dot starts at the last slash, so a dot in a folder name does not count as an
  // extension: "a.b/actor" becomes "a.b/actor.png", while "a/actor.jpg" stays as it is.
  if (file.find('.', file.rfind('/') == std::string::npos ? 0 : file.rfind('/')) == std::string::npos) file += ".png";
  characterKey_ = key;
  ObjectPool* pool = ObjectPool::instance.Get();
  if (!pool) {
    Debugb::LogWarning("[tutorial] no object pool for the portrait ", key);
    return this;
  }
  // A later portrait supersedes one still loading.
  const uint64_t ticket = ++portraitTicket_;
  engine::Weak<DialogCharacterView> self(this);
  pool->GetTexture(file, [self, ticket](engine::render::TexturePtr t) {
    DialogCharacterView* v = self.Get();
    // After two requests the counter stands at 2, so the answer carrying 1 is dropped in whatever
    // order they arrive.
    if (!v || v->portraitTicket_ != ticket || !v->character) return;
    if (t) v->character->SetTexture(std::move(t));
  });
  return this;
}
