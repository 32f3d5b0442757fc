/*
 * Plays one character line as a timed sequence: ShowDialogue fills in text, pictures and colours,
 * sets the starting poses, places the window, then moves portrait and bubble in and out. A
 * Runner's line is the mirror image of the other side's, so positions and scales are kept as
 * positive sizes and get their sign from the speaker. Start takes those sizes from the template
 * and has to run before the first line.
 */
#include "client/match/message/in_game_dialogue_message_view.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <string>

#include "client/board/hand/board_art.h"
#include "client/data/character_meta_data.h"
#include "client/data/enum_names.h"
#include "client/data/meta_data_manager.h"
#include "client/framework/assets/g_resource_manager.h"
#include "client/framework/facade_manager.h"
#include "client/rules/skylatch_main.h"
#include "platform/task/waits.h"
#include "platform/tween/stream.h"

namespace {
void LoadSprite(engine::ui::Image* image, std::string name) {
  if (!image) return;
  // The lambda captures nothing and takes its inputs as parameters: parameters live on in the
  // coroutine's frame, while captures would die with this temporary lambda. The weak handle covers
  // an image destroyed during the load.
  [](engine::Weak<engine::ui::Image> w, std::string n) -> task::Task<> {
    auto sprite = co_await BoardArt::Sprite(std::move(n));
    if (auto* i = w.Get(); i && sprite.texture) i->SetSprite(sprite);
  }(engine::Weak<engine::ui::Image>(image), std::move(name))
                                                            .Forget();
}
void SetX(engine::GameObject* o, float x) {
  if (o) o->GetTransform().SetLocalPosition({x, 0, 0});
}
}  // namespace

void InGameDialogueMessageView::Start() {
  // A start distance set beforehand is kept; 0 means one window width.
  if (go_Window && startPosX == 0) startPosX = go_Window->GetTransform().Size().x;
  if (tf_CharacterBack) {
    characterBackStartPos = std::abs(tf_CharacterBack->GetTransform().LocalPosition().x);
    originScaleX = std::abs(tf_CharacterBack->GetTransform().LocalScale().x);
  }
  if (tf_DialogueHolder) originBalloneScaleX = std::abs(tf_DialogueHolder->GetTransform().LocalScale().x);
}

void InGameDialogueMessageView::Init(SkylatchMain* mainGame) {
  m_MainGame = mainGame;
  if (go_Window) go_Window->SetActive(false);
}

// On a 1080 screen, [-100, 500] moves by 100 and [700, 1200] by -120. [-200, 1100] is too wide, so
// it moves by 90 to [-110, 1190], whose middle is 540.
float InGameDialogueMessageView::ScreenShift(float left, float right, float screenWidth) {
  if (right - left >= screenWidth) return (screenWidth - left - right) / 2;
  if (left < 0) return -left;
  if (right > screenWidth) return screenWidth - right;
  return 0;
}

// Measures the resting poses instead of the current ones, because the bubble has scale 0 when this
// runs. For a Runner with the window at x 180, a bubble 400 wide at offset -250 starts at 180 -
// 250 - 200 = -270, so if it is leftmost and all fits, the window moves right by 270. The caller
// makes sure that go_Window exists.
void InGameDialogueMessageView::KeepOnScreen(bool runner) {
  engine::Transform& window = go_Window->GetTransform();
  const float wx = window.WorldPosition().x;
  float left = std::numeric_limits<float>::max(), right = std::numeric_limits<float>::lowest();
  auto span = [&](engine::GameObject* o, float x, float scale) {
    if (!o) return;
    const float half = o->GetTransform().Size().x * std::abs(scale) / 2;
    left = std::min(left, wx + x - half);
    right = std::max(right, wx + x + half);
  };
  span(tf_CharacterBack, runner ? characterBackStartPos : -characterBackStartPos, originScaleX);
  span(tf_DialogueHolder, runner ? -dialogueBoxStartPosX : dialogueBoxStartPosX, originBalloneScaleX);
  // Holds only when neither part is bound, as the starting extremes are then untouched.
  if (left > right) return;
  engine::Vec3 p = window.LocalPosition();
  p.x += ScreenShift(left, right);
  window.SetLocalPosition(p);
}

// Only hides the window: a running ShowDialogue keeps its timing, so whoever awaits it goes on as
// usual.
void InGameDialogueMessageView::ForceFinish() {
  if (go_Window) go_Window->SetActive(false);
}

task::Task<> InGameDialogueMessageView::ShowDialogue(IngameDialogueData dialogueData, engine::GameObject* place) {
  const CharacterData* character = nullptr;
  if (FacadeManager::Meta && FacadeManager::Meta->Character)
    character = FacadeManager::Meta->Character->GetCharacter(dialogueData.CharacterID);
  // A speaker that is not found counts as not being a Runner, and the theme then comes from the
  // line itself.
  const bool runner = character && character->races == RacesType::Runner;
  const ThemaType thema = character ? character->thema : dialogueData.ThemaType;
  std::string themeName(EnumName(thema));
  // Sprite names use the theme in lower case. The unsigned char matters, as tolower is undefined
  // for negative values other than EOF.
  std::transform(themeName.begin(), themeName.end(), themeName.begin(), [](unsigned char c) { return std::tolower(c); });

  LoadSprite(img_Character, "ingame_run_effect_" + themeName + "1");
  LoadSprite(img_CharacterShadow, "ingame_run_effect_" + themeName + "2");
  LoadSprite(img_Symbol, std::string("ingame_run_effect_") + (runner ? "sun" : "moon"));

  const std::string text = m_MainGame ? m_MainGame->Charts().Text(std::to_string(dialogueData.Num)) : std::string();
  if (txt_DialogueLeft) {
    txt_DialogueLeft->SetText(text);
    txt_DialogueLeft->Owner()->SetActive(!runner);
  }
  if (txt_DialogueRight) {
    txt_DialogueRight->SetText(text);
    txt_DialogueRight->Owner()->SetActive(runner);
  }
  const float portraitStart = runner ? startPosX : -startPosX;
  if (tf_CharacterBack) {
    tf_CharacterBack->GetTransform().SetLocalPosition({runner ? characterBackStartPos : -characterBackStartPos, 0, 0});
    tf_CharacterBack->GetTransform().SetLocalScale({runner ? originScaleX : -originScaleX, originScaleX, originScaleX});
  }
  if (tf_Balloon) {
    engine::Vec3 s = tf_Balloon->GetTransform().LocalScale();
    // The absolute value makes the direction depend on this speaker alone, not on how the last
    // line left the balloon.
    tf_Balloon->GetTransform().SetLocalScale({runner ? std::abs(s.x) : -std::abs(s.x), s.y, s.z});
  }
  // Bubble and portrait go to their starting poses before the window is shown, or the last line's
  // pose could appear first.
  if (tf_DialogueHolder) tf_DialogueHolder->GetTransform().SetLocalScale({0, 0, 0});
  SetX(tf_CharacterHolder, portraitStart);
  SetX(tf_DialogueHolder, runner ? -dialogueBoxStartPosX : dialogueBoxStartPosX);

  // A negative theme uses entry 0; one beyond the table leaves the colours as they are.
  const size_t theme = static_cast<size_t>(std::max(0, static_cast<int>(thema)));
  if (theme < backColor.size()) {
    if (tf_CharacterBack)
      if (auto* img = tf_CharacterBack->GetComponent<engine::ui::Image>()) img->SetColor(backColor[theme]);
    if (img_Symbol && theme < symbolColor.size()) img_Symbol->SetColor(symbolColor[theme]);
  }
  if (go_Window) {
    if (place) {
      // The window goes under `place` and then back under this view, so it does not stay a child
      // of the lane while the line plays. Its size delta is restored after the first move.
      const engine::Vec2 size = go_Window->GetTransform().SizeDelta();
  GResourceManager::SetParent(go_Window, place);
  go_Window->GetTransform().SetSizeDelta(size);
      go_Window->SetParent(Owner(), true);
    }
    KeepOnScreen(runner);
    go_Window->SetActive(true);
  }

  const engine::Lifetime life(this);
  engine::Weak<engine::GameObject> portrait(tf_CharacterHolder), bubble(tf_DialogueHolder);
  auto slide = [portrait](float from, float to, float t, tween::Curve c, engine::Lifetime l) {
    tween::Tween(t, from, to, c, l).Subscribe([portrait](const float& x) {
      if (auto* o = portrait.Get()) o->GetTransform().SetLocalPosition({x, 0, 0});
    });
  };
  auto scale = [bubble](float from, float to, float t, tween::Curve c, engine::Lifetime l) {
    tween::Tween(t, from, to, c, l).Subscribe([bubble](const float& s) {
      if (auto* o = bubble.Get()) o->GetTransform().SetLocalScale({s, s, s});
    });
  };
  // Each delay has the length of the tween before it, as the tweens are not awaited. By default
  // that is 0.25 + 0.25 + 2.5 + 0.25 = 3.25 s.
  slide(portraitStart, 0, characterAppearTime, tween::Curve::OutQuint, life);
  co_await task::Delay(characterAppearTime, life);
  scale(0, originBalloneScaleX, dialogueAppearTime, tween::Curve::OutBack, life);
  co_await task::Delay(dialogueAppearTime, life);
  co_await task::Delay(dialogueWaitTime, life);
  slide(0, portraitStart, characterAppearTime, tween::Curve::InQuad, life);
  // The bubble leaves with the portrait's duration, not its own, so that one delay covers both.
  scale(originBalloneScaleX, 0, characterAppearTime, tween::Curve::InQuad, life);
  co_await task::Delay(characterAppearTime, life);
  if (go_Window) go_Window->SetActive(false);
}
