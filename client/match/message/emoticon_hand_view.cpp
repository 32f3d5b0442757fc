/*
 * Slides the row of emoticon buttons in and out, sends the chosen one and plays its animation in
 * the balloon. Three flags steer it: isAnimationPlaying while the row moves, isSlideOnState while
 * it is open, isShowEmoticon from a choice to the end of its show; the click handlers test them
 * before they start a coroutine. A choice runs through ActionEmoticon to send_, and
 * NetShowEmoticon later starts ShowEmoticon. Init has to supply the sprite name before frames can
 * load.
 */
#include "client/match/message/emoticon_hand_view.h"

#include "client/data/const.h"
#include "client/data/pref.h"
#include "client/framework/facade_manager.h"
#include "client/framework/sound_manager.h"
#include "client/framework/assets/g_resource_manager.h"
#include "client/rules/skylatch_main.h"
#include "platform/engine/ui/canvas.h"
#include "platform/task/waits.h"
#include "platform/tween/stream.h"

// A value outside the enum falls back to "angry"; the unchecked cast in ActionEmoticon can produce
// one.
const char* EmoticonName(EmoticonType type) {
  switch (type) {
    case EmoticonType::angry: return "angry";
    case EmoticonType::joy: return "joy";
    case EmoticonType::sad: return "sad";
    case EmoticonType::surprise: return "surprise";
  }
  return "angry";
}

namespace {
// Relies on the placeholder being in EMOTION_SHEET, as replace would throw without it. "abc" gives
// "UI/Ingame/emotion_abc_sheet.png".
std::string Sheet(const std::string& spriteName) {
  std::string s(EmoticonHandView::EMOTION_SHEET);
  s.replace(s.find("{0}"), 3, spriteName);
  return s;
}
engine::ui::Image* FirstChildImage(engine::widgets::Button* b) {
  if (!b || !b->Owner()->Child(0)) return nullptr;
  return b->Owner()->Child(0)->GetComponent<engine::ui::Image>();
}
void SetLockAlpha(engine::widgets::Button* lock, float a) {
  if (!lock) return;
  if (auto* g = lock->Owner()->GetComponent<engine::ui::CanvasGroup>()) g->SetAlpha(a);
  else if (auto* img = lock->Owner()->GetComponent<engine::ui::Image>()) img->SetAlpha(a);
}
}  // namespace

// Emoticon 2 of "abc" starts with "abc_2_0"; Init uses frame 0 as the button's picture.
std::string EmoticonHandView::FrameName(const std::string& spriteName, int index, int frame) {
  return spriteName + "_" + std::to_string(index) + "_" + std::to_string(frame);
}

// With no stored preference emoticons are allowed, and any stored value other than 1 mutes them.
bool EmoticonHandView::IsAllowed() { return Pref::GetInt(Const::PREF_EMOTICON_ALLOW, 1) == 1; }

void EmoticonHandView::Awake() {
  Layout();
  isSlideOnState = isShowEmoticon = isAnimationPlaying = false;
}

// Runs from Awake, Start and each opening, but measures only while the number of slots differs
// from the number of buttons. The first button gives the origin and the width for the whole row.
// With origin x 0, width 100 and spacing 20 the slots lie at 120, 240, 360 and 480, while the
// buttons wait hidden at the origin.
void EmoticonHandView::Layout() {
  if (!Emoticons.empty() && Emoticons[0] && emoPosList.size() != Emoticons.size()) {
    const engine::Vec2 first = Emoticons[0]->Owner()->GetTransform().AnchoredPosition();
    originPos = first;
    const float w = Emoticons[0]->Owner()->GetTransform().Size().x;
    emoPosList.clear();
    for (size_t i = 0; i < Emoticons.size(); ++i) {
      emoPosList.push_back({originPos.x + (w + spaceX) * static_cast<float>(i + 1), originPos.y});
      if (Emoticons[i]) {
        Emoticons[i]->Owner()->SetActive(false);
        Emoticons[i]->Owner()->GetTransform().SetAnchoredPosition(originPos);
      }
    }
  }
  if (FaceICon && !img_FaceIcon) img_FaceIcon = FaceICon->GetComponent<engine::ui::Image>();
}

void EmoticonHandView::Start() {
  Layout();  // a template binds the buttons after the component is made
  SetEmoticonAllowStatus();
}

engine::widgets::Button* EmoticonHandView::BalloonButton() const {
  return EmoticonBalloon ? EmoticonBalloon->Owner()->GetComponent<engine::widgets::Button>() : nullptr;
}

task::Task<engine::render::Sprite> EmoticonHandView::Frame(int index, int frame) {
  // Counted before the load, so requests for frames that do not exist count too.
  ++frameRequests_;
  co_return co_await GResourceManager::GetSprite(Sheet(spriteName_), FrameName(spriteName_, index, frame));
}

// The arguments are taken by value because the coroutine still needs them after its caller has
// moved on.
task::Task<> EmoticonHandView::Init(std::string spriteName, RacesType races, std::function<void(const EmoticonPacket&)> send) {
  spriteName_ = std::move(spriteName);
  races_ = races;
  send_ = std::move(send);
  engine::Weak<EmoticonHandView> self(this);
  co_await task::Delay(0.1, this);
  for (size_t i = 0; i < Emoticons.size(); ++i) {
    auto sprite = co_await Frame(static_cast<int>(i), 0);
    auto* v = self.Get();
    // The view may have been destroyed during the load, so it is looked up again before its
    // members are touched.
    if (!v) co_return;
    if (auto* img = FirstChildImage(v->Emoticons[i]); img && sprite.texture) img->SetSprite(sprite);
  }
  if (auto* v = self.Get()) {
    if (v->LockBtn) {
      v->LockBtn->Owner()->SetActive(false);
      SetLockAlpha(v->LockBtn, 0);
    }
    if (v->EmojiIcon) v->EmojiIcon->SetActive(false);
  }
}

void EmoticonHandView::SetEmoticonAllowStatus() {
  if (!EmoticonBalloon) return;
  const auto& sprite = IsAllowed() ? emoticon_Allow : emoticon_NotAllow;
  if (sprite.texture) EmoticonBalloon->SetSprite(sprite);
}

void EmoticonHandView::OnClickEmoticonOpen() {
  if (isAnimationPlaying || isShowEmoticon) return;
  if (isSlideOnState)
    SlideOffEmoticon().Forget();
  else
    SlideOnEmoticon().Forget();
}

void EmoticonHandView::SetPosX(int index, float posX) {
  // The tweens call this on later frames, so the index is checked against the row as it is then.
  if (index < 0 || index >= static_cast<int>(Emoticons.size()) || !Emoticons[static_cast<size_t>(index)]) return;
  Emoticons[static_cast<size_t>(index)]->Owner()->GetTransform().SetAnchoredPosition({posX, originPos.y});
}

// Starts from where each button stands now. isSlideOnState turns true only at the end, so
// OnClickEmoticon ignores clicks on buttons that are still moving.
task::Task<> EmoticonHandView::SlideOnEmoticon() {
  isAnimationPlaying = true;
  const engine::Lifetime life(this);
  Layout();
  for (size_t i = 0; i < Emoticons.size() && i < emoPosList.size(); ++i) {
    if (!Emoticons[i]) continue;
    Emoticons[i]->Owner()->SetActive(true);
    const float from = Emoticons[i]->Owner()->GetTransform().AnchoredPosition().x, to = emoPosList[i].x;
    const int index = static_cast<int>(i);
    tween::Tween(0.2f, from, to, tween::Curve::Linear, life).Subscribe([this, index](const float& x) { SetPosX(index, x); });
  }
  if (LockBtn) {
    LockBtn->Owner()->SetActive(true);
    tween::Tween(0.2f, 0, 1, tween::Curve::Linear, life).Subscribe([this](const float& a) { SetLockAlpha(LockBtn, a); });
  }
  // Nothing waits for the tweens themselves; this delay matches their 0.2 s, so the two durations
  // must change together.
  co_await task::Delay(0.2, this);
  isAnimationPlaying = false;
  isSlideOnState = true;
}

task::Task<> EmoticonHandView::SlideOffEmoticon() {
  isAnimationPlaying = true;
  const engine::Lifetime life(this);
  for (size_t i = 0; i < Emoticons.size() && i < emoPosList.size(); ++i) {
    if (!Emoticons[i]) continue;
    const int index = static_cast<int>(i);
    tween::Tween(0.1f, emoPosList[i].x, originPos.x, tween::Curve::Linear, life).Subscribe([this, index](const float& x) {
      SetPosX(index, x);
    });
  }
  if (LockBtn) tween::Tween(0.1f, 1, 0, tween::Curve::Linear, life).Subscribe([this](const float& a) { SetLockAlpha(LockBtn, a); });
  co_await task::Delay(0.1, this);
  // The buttons are hidden only after the 0.1 s slide, or they would vanish before reaching the
  // origin.
  for (auto* b : Emoticons)
    if (b) b->Owner()->SetActive(false);
  if (LockBtn) LockBtn->Owner()->SetActive(false);
  isSlideOnState = false;
  isAnimationPlaying = false;
}

void EmoticonHandView::OnClickEmoticon(int index) {
  if (!isSlideOnState || isAnimationPlaying || isShowEmoticon) return;
  ActionEmoticon(index).Forget();
}

// isShowEmoticon goes up before the row closes, which blocks the balloon and further choices until
// the show is over. After a send it stays set and ShowEmoticon clears it; when muted or without
// send_ no show follows from here, so it is cleared on the spot.
task::Task<> EmoticonHandView::ActionEmoticon(int index) {
  isShowEmoticon = true;
  choiceIndex = index;
  co_await SlideOffEmoticon();
  if (!IsAllowed()) {
    isShowEmoticon = false;
    co_return;
  }
  // The balloon gets the button's picture now, so it has the right emoticon before the first
  // animation frame has loaded.
  if (img_FaceIcon && index >= 0 && index < static_cast<int>(Emoticons.size()))
    if (auto* img = FirstChildImage(Emoticons[static_cast<size_t>(index)])) img_FaceIcon->SetSprite(img->GetSprite());
  EmoticonPacket packet;
  // Joy, index 1, of "abc" gives "abc_joy_1"; unlike a frame name, it holds the emoticon's name.
  packet.emoticonPath = spriteName_ + "_" + EmoticonName(static_cast<EmoticonType>(index)) + "_" + std::to_string(index);
  packet.choiceIndex = index;
  packet.racesType = races_;
  if (send_)
    send_(packet);
  else
    isShowEmoticon = false;
}

// isShowEmoticon is also the stop signal for the two loops started here, which run beside the 3 s
// delay.
task::Task<> EmoticonHandView::ShowEmoticon() {
  isShowEmoticon = true;
  if (SoundManager* sound = FacadeManager::Sound.Get()) sound->PlaySFX(std::string("ingame_emoji_use"));
  if (EmoticonBalloon) {
    // The balloon must be in place before ShakeEmotion starts, since that takes the current
    // position as its base.
    if (!Emoticons.empty() && Emoticons[0])
      EmoticonBalloon->Owner()->GetTransform().SetAnchoredPosition(Emoticons[0]->Owner()->GetTransform().AnchoredPosition());
    EmoticonBalloon->Owner()->GetTransform().SetLocalScale({upScale, upScale, upScale});
  }
  if (EmojiIcon) EmojiIcon->SetActive(true);
  framesShown_ = 0;
  ShakeEmotion().Forget();
  EmoticonAnimation().Forget();
  co_await task::Delay(kShowSeconds, this);
  if (EmoticonBalloon) EmoticonBalloon->Owner()->GetTransform().SetLocalScale({1, 1, 1});
  if (EmojiIcon) EmojiIcon->SetActive(false);
  isShowEmoticon = false;
}

// Moves the balloon up by emoticonMoveDistance and back in one second, 15 units by default. The
// flag is tested only between cycles, so a cycle that has begun finishes and brings the balloon
// back to its base.
task::Task<> EmoticonHandView::ShakeEmotion() {
  const engine::Lifetime life(this);
  engine::Weak<engine::ui::Image> balloon(EmoticonBalloon);
  const engine::Vec2 base = EmoticonBalloon ? EmoticonBalloon->Owner()->GetTransform().AnchoredPosition() : engine::Vec2{};
  const float distance = emoticonMoveDistance;
  auto bob = [balloon, base, distance](const float& e) {
    if (auto* b = balloon.Get()) b->Owner()->GetTransform().SetAnchoredPosition({base.x, base.y + distance * e});
  };
  while (isShowEmoticon) {
    tween::Tween(0.5f, 0, 1, tween::Curve::OutCubic, life).Subscribe(bob);
    co_await task::Delay(0.5, this);
    tween::Tween(0.5f, 1, 0, tween::Curve::OutCubic, life).Subscribe(bob);
    co_await task::Delay(0.5, this);
  }
}

// Learns the length of an animation from the first frame without a texture. With frames 0 to 2 it
// shows 0, 1, 2, misses on 3, waits one frame's time and begins again at 0.
task::Task<> EmoticonHandView::EmoticonAnimation() {
  engine::Weak<EmoticonHandView> self(this);
  int k = 0;
  while (isShowEmoticon) {
    auto sprite = co_await Frame(choiceIndex, k);
    // Alive comes first, so that the flag of a destroyed view is not read. The flag is tested
    // again because the show may have ended during the load.
    if (!self.Alive() || !isShowEmoticon) co_return;
    if (!sprite.texture) {
      // Past the last frame: start over, one frame's time later, so a missing frame 0 (or a
      // sheet that answers at once) cannot spin the main thread.
      k = 0;
      co_await task::Delay(kFrameSeconds, this);
      continue;
    }
    ++k;
    ++framesShown_;
    if (img_FaceIcon) img_FaceIcon->SetSprite(sprite);
    co_await task::Delay(kFrameSeconds, this);
  }
}
