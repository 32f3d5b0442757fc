/*
 * Keeps the top strip of the match screen in step with the match. Init decides which side is home
 * and lays the bar out for it, and the score setters later pick their label from that choice, so
 * Init has to come first. Widgets are held weakly and looked up at each use, so a template without
 * one of them just skips that step. An opponent's emoticon runs as several coroutines at once: one
 * times the show, one bounces the holder and one cycles the frames. They share isShowEmoticon and
 * showId_, and a changed id tells the older ones to stop.
 */
#include "client/match/hud/in_game_ui_top_view.h"

#include "client/data/const.h"
#include "client/data/enum_names.h"
#include "client/framework/assets/object_pool.h"
#include "client/match/flow/match_tables.h"
#include "client/rules/const_match.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/rich_text.h"
#include "platform/task/waits.h"
#include "platform/tween/curves.h"
#include "platform/tween/stream.h"

namespace {

// Text that does not parse as a colour gives opaque white, so a bad constant still leaves the
// scores visible.
engine::Color HtmlColor(std::string_view text) {
  return engine::ui::ParseColor(text).value_or(engine::Color{1, 1, 1, 1});
}

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Only the first "{0}" is replaced, and the 3 is its length. The constant must contain that mark:
// without it find returns npos and replace throws std::out_of_range.
std::string SheetOf(const std::string& spriteName) {
  std::string sheet(Const::EMOTION_SHEET);
  return sheet.replace(sheet.find("{0}"), 3, spriteName);
}

}  // namespace

// Meant to run once per view: the mirroring below negates positions in place, so a second run as
// Demon would turn the bar back again.
void InGameUITopView::Init(RacesType influence, bool exitShown, bool matchingStandby) {
  if (auto* t = NameText.Get()) t->SetText("");
  if (auto* t = GuildText.Get()) t->SetText("");
  homeType = influence;
  // Any home side other than Runner, None included, makes Runner the away side.
  awayType = homeType == RacesType::Runner ? RacesType::Demon : RacesType::Runner;
  SetColor(homeType);
  if (homeType == RacesType::Demon) {
    // The Demon sees the bar mirrored about its middle (the bar is centred on the screen).
    for (auto& o : MirrorTargets)
      if (engine::GameObject* g = o.Get()) {
        // An anchored x of -120 becomes 120, while a widget at 0 stays put. The text alignments
        // are set to the right as well, because moving a label does not change the side its text
        // grows from.
        engine::Vec2 p = g->GetTransform().AnchoredPosition();
        p.x = -p.x;
        g->GetTransform().SetAnchoredPosition(p);
      }
    if (auto* t = NameText.Get()) t->SetAlignment(engine::ui::TextAlignment::MiddleRight);
    if (auto* t = GuildText.Get()) t->SetAlignment(engine::ui::TextAlignment::MiddleRight);
  }
  if (auto* t = DemonScore.Get()) t->SetText(Const::STR_DIGIT_00(0));
  if (auto* t = RunnerScore.Get()) t->SetText(Const::STR_DIGIT_00(0));
  if (engine::GameObject* e = EmoticonHandler.Get()) {
    e->SetActive(false);
    // The rest position is taken before any bounce has moved the holder; each show starts from it
    // and each bounce is measured from it.
    originPos = e->GetTransform().LocalPosition();
  }
  prevTick = 0;
  if (auto* exit = MenuExit.Get()) exit->Owner()->SetActive(exitShown);
  SetMatchingStandbyUI(matchingStandby);
}

void InGameUITopView::SetColor(RacesType homeRacesType) {
  // The colours follow the player and not the race: a Demon player sees the Demon score in the
  // home colour and the Runner score in the away colour.
  const engine::Color home = HtmlColor(Const::HOME_COLOR), away = HtmlColor(Const::AWAY_COLOR);
  if (auto* t = RunnerScore.Get()) t->SetColor(homeRacesType == RacesType::Runner ? home : away);
  if (auto* t = DemonScore.Get()) t->SetColor(homeRacesType == RacesType::Demon ? home : away);
}

void InGameUITopView::SetMatchingStandbyUI(bool isShow) {
  if (engine::GameObject* bar = go_MatchingMiniBar.Get()) bar->SetActive(isShow);
}

void InGameUITopView::SetCharacter(const std::string& nickName, ThemaType themaCharacter) {
  if (auto* t = NameText.Get()) t->SetText(nickName);
  if (auto* t = GuildText.Get()) t->SetText("Guild Name");
  engine::Weak<engine::ui::Image> portrait = CharacterImage;
  ObjectPool* pool = ObjectPool::instance.Get();
  if (!pool) return;
  const std::string theme = Lower(std::string(EnumName(themaCharacter)));
  // The lambda captures nothing and takes all it needs as parameters, since those are copied into
  // the coroutine's frame; captures would die with the temporary lambda at the first suspension.
  // The weak image lets a sprite that arrives after the widget is gone be dropped.
  [](ObjectPool* from, engine::Weak<engine::ui::Image> to, std::string name, std::string fallback) -> task::Task<> {
    engine::render::Sprite s = co_await from->GetSprite(std::string(Const::INGAME_SHEET), name);
    // Without a sheet sprite, the character's own portrait picture.
    if (!s.texture) s = co_await from->GetSpriteNoSheet(fallback);
    if (auto* img = to.Get()) img->SetSprite(std::move(s));
  }(pool, portrait, "ingame_profile_" + theme, "Characters/character_" + theme + ".png").Forget();
}

void InGameUITopView::UpdateTimer(float sec) {
  if (auto* t = TimerText.Get()) t->SetText(MatchTables::ClockText(sec));
}

void InGameUITopView::SetHomeScore(int point) {
  auto* t = (homeType == RacesType::Runner ? RunnerScore : DemonScore).Get();
  // GetPoint caps the shown number only: with a cap of 5, a score of 7 shows as 5.
  if (t) t->SetText(Const::STR_DIGIT_00(GetPoint(point)));
}

void InGameUITopView::SetAwayScore(int point) {
  auto* t = (awayType == RacesType::Runner ? RunnerScore : DemonScore).Get();
  if (t) t->SetText(Const::STR_DIGIT_00(GetPoint(point)));
}

task::Task<> InGameUITopView::NetShowOtherEmoticon(std::string emoticonPath, int choiceIndex) {
  engine::Weak<InGameUITopView> self(this);
  engine::GameObject* holder = EmoticonHandler.Get();
  if (!holder) co_return;
  // A newer emoticon takes the place of the one showing, with its own 3 s.
  const uint64_t id = ++showId_;
  if (ObjectPool* pool = ObjectPool::instance.Get()) {
    engine::Weak<engine::ui::Image> image = Emoticon;
    [](ObjectPool* from, engine::Weak<engine::ui::Image> to, std::string key) -> task::Task<> {
      engine::render::Sprite s = co_await from->GetSpriteNoSheet(key);
      if (auto* img = to.Get()) img->SetSprite(std::move(s));
    }(pool, image, emoticonPath).Forget();
  }
  // An earlier show may have left the holder partway through a bounce.
  holder->GetTransform().SetLocalPosition(originPos);
  holder->SetActive(true);
  // Set before the two loops below start, because both test it on entry and would end at once.
  isShowEmoticon = true;
  ShakeEmotion(id).Forget();
  EmoticonAnimation(id, choiceIndex, opponentSpriteName).Forget();
  co_await task::Delay(kEmoticonSeconds, self);
  // With a show at 0 s and another at 2 s, the first wakes at 3 s, finds a newer id and leaves the
  // holder on; the second hides it at 5 s.
  if (!self.Alive() || id != showId_) co_return;
  isShowEmoticon = false;
  if (engine::GameObject* h = EmoticonHandler.Get()) h->SetActive(false);
}

// Each pass is one rise and one fall of 0.5 s each. The stop test runs only between passes, so a
// bounce that has begun also comes back down.
task::Task<> InGameUITopView::ShakeEmotion(uint64_t showId) {
  engine::Weak<InGameUITopView> self(this);
  while (self.Alive() && isShowEmoticon && showId == showId_) {
    for (int dir = 0; dir < 2; ++dir) {
      engine::Weak<engine::GameObject> holder = EmoticonHandler;
      const engine::Vec3 base = originPos;
      const float distance = emoticonMoveDistance;
      tween::Stream(static_cast<float>(kEmoticonHalfPeriod), self).Subscribe([holder, base, distance, dir](const float& p) {
        // Halfway through a half, OutCubic gives 0.875: with a distance of 15 the holder is about
        // 13.1 up while rising and about 1.9 up while falling.
        const float e = dir == 0 ? tween::OutCubic(p) : 1 - tween::OutCubic(p);
        if (engine::GameObject* h = holder.Get()) h->GetTransform().SetLocalPosition(base + engine::Vec3(0, distance * e, 0));
      });
      // Waits as long as the tween lasts, so the fall does not start over the rise.
      co_await task::Delay(kEmoticonHalfPeriod, self);
      if (!self.Alive()) co_return;
    }
  }
}

task::Task<> InGameUITopView::EmoticonAnimation(uint64_t showId, int index, std::string characterSpriteName) {
  engine::Weak<InGameUITopView> self(this);
  ObjectPool* pool = ObjectPool::instance.Get();
  // Without a sheet name there are no frames to cycle, and the single picture set by the caller
  // stays.
  if (!pool || characterSpriteName.empty()) co_return;
  const std::string sheet = SheetOf(characterSpriteName);
  int frame = 0;
  while (self.Alive() && isShowEmoticon && showId == showId_) {
    // Sprite "abc" with index 2 asks for "abc_2_0", then "abc_2_1" and so on. The number of frames
    // is not known ahead; the first missing name marks the end.
    const std::string name = characterSpriteName + "_" + std::to_string(index) + "_" + std::to_string(frame);
    engine::render::Sprite s = co_await pool->GetSprite(sheet, name);
    if (!self.Alive()) co_return;
    const bool found = static_cast<bool>(s.texture);
    if (found) {
      ++frame;
      if (auto* img = Emoticon.Get()) img->SetSprite(std::move(s));
    } else {
      // A missing frame restarts the cycle; a missing first frame waits a frame's time, so the
      // cycle never spins without waiting.
      const bool first = frame == 0;
      frame = 0;
      // The last good frame has already had its wait, so the cycle goes back to frame 0 without
      // another.
      if (!first) continue;
    }
    co_await task::Delay(kEmoticonFrame, self);
  }
}
