/*
 * Plays the end of a match as one timed sequence. IngameResultView::ShowResult drives it: banner
 * first, then both player parts sliding in side by side, then the rewards if they apply, and last
 * the OK button. ResultPartView animates one player's part and RewardSlotView loads and shows one
 * reward. Init must run first, since it hides everything, hands the match to the parts and records
 * where the result holder belongs.
 */
#include "client/match/message/ingame_result_view.h"

#include <cstdlib>

#include "client/board/hand/board_art.h"
#include "client/framework/assets/g_resource_manager.h"
#include "client/match/message/result_anim.h"
#include "client/rules/player_data.h"
#include "client/rules/skylatch_main.h"
#include "platform/rx/timers.h"
#include "platform/task/waits.h"
#include "platform/tween/stream.h"

namespace {
void Active(engine::GameObject* o, bool on) {
  if (o) o->SetActive(on);
}
}  // namespace

// ---- ResultPartView ----

std::string ResultPartView::TrophyText(int score) {
  // 12 gives "+ 12" and -12 gives "- 12", the sign being written apart from the absolute value.
  // Zero would give "- 0", but ShowPart switches go_Trophy off for a zero score.
  return score > 0 ? "+ " + std::to_string(score) : "- " + std::to_string(std::abs(score));
}

void ResultPartView::Init() {
  for (auto* r : rubyList) Active(r, false);
  Active(str_victory, false);
  // The part's own object goes inactive here, so a caller has to activate it before ShowPart.
  Owner()->SetActive(false);
}

// Counts active rubies, so during the reveal the result is still below the final number.
int ResultPartView::RubiesShown() const {
  int n = 0;
  for (auto* r : rubyList)
    if (r && r->ActiveSelf()) ++n;
  return n;
}

task::Task<> ResultPartView::ShowPart(bool isCounterPart, const PlayerData& partData, RacesType winnerRacesType,
                                      int myGetRankScore, std::string name) {
  const engine::Lifetime life(this);
  if (txt_Name) txt_Name->SetText(name);
  Active(go_Trophy, myGetRankScore != 0);
  if (txt_TrophyScore) txt_TrophyScore->SetText(TrophyText(myGetRankScore));
  // Points and side are copied before the first wait, so the partData reference is not needed once
  // the coroutine has been suspended.
  const int points = partData.winPoint;
  const RacesType side = partData.racesType;
  engine::Transform& t = Owner()->GetTransform();
  const engine::Vec2 place = t.AnchoredPosition();
  // The part starts two screen widths away, at 2160 units with the default width: the local
  // player's from the left, the counterpart's from the right.
  const float from = place.x + (isCounterPart ? 2 : -2) * screenWidth;
  engine::Weak<engine::GameObject> self(Owner());
  tween::Tween(0.4f, from, place.x, tween::Curve::Linear, life).Subscribe([self, place](const float& x) {
    if (auto* o = self.Get()) o->GetTransform().SetAnchoredPosition({x, place.y});
  });
  Active(str_victory, side == winnerRacesType);
  co_await task::Delay(0.4, this);
  co_await task::Delay(0.25, this);
  // Rubies appear one at a time, 0.15 s each, limited by both the points and the list's size. Null
  // entries are skipped without a wait but still use up a point.
  for (int i = 0; i < points && i < static_cast<int>(rubyList.size()); ++i) {
    engine::GameObject* ruby = rubyList[static_cast<size_t>(i)];
    if (!ruby) continue;
    ruby->SetActive(true);
    engine::Weak<engine::GameObject> r(ruby);
    tween::Tween(0.15f, 3, 1, tween::Curve::Linear, life).Subscribe([r](const float& s) {
      if (auto* o = r.Get()) o->GetTransform().SetLocalScale({s, s, s});
    });
    if (m_MainGame) m_MainGame->Audio().PlaySfx("ingame_result_core");
    co_await task::Delay(0.15, this);
    // Sets the exact resting scale, whatever value the tween's last step left.
    ruby->GetTransform().SetLocalScale({1, 1, 1});
  }
}

// ---- RewardSlotView ----

void RewardSlotView::Load(const std::string& key) {
  if (!Img_Reward) return;
  // The lambda captures nothing: the weak handle and key are parameters, so they live in the
  // coroutine's frame after the lambda object itself is gone. Once the load finishes, the slot is
  // looked up again, because it may have been destroyed meanwhile. A null texture leaves the image
  // as it was.
  [](engine::Weak<RewardSlotView> self, std::string k) -> task::Task<> {
    auto tex = co_await GResourceManager::LoadAssetAsync<engine::render::TexturePtr>(std::move(k));
    auto* s = self.Get();
    if (!s || !s->Img_Reward || !tex) co_return;
    s->Img_Reward->SetTexture(tex);
    s->Img_Reward->Owner()->SetActive(true);
    if (s->EmphysisEffect) {
      s->dispose_.Dispose();
      s->dispose_ = rx::Timer(0, s).Subscribe([self](const int64_t&) {
        if (auto* v = self.Get(); v && v->EmphysisEffect) {
          engine::Vec3 e = v->EmphysisEffect->GetTransform().LocalEuler();
          v->EmphysisEffect->GetTransform().SetLocalEuler({e.x, e.y, e.z + v->rotSpeed / 60.f});
        }
      });
    }
  }(engine::Weak<RewardSlotView>(this), key)
                                         .Forget();
}

void RewardSlotView::ShowCoin(int coin) {
  if (TxT_Desc) {
    // Activated here because ShowBox switches the description off.
    TxT_Desc->Owner()->SetActive(true);
    TxT_Desc->SetText("x " + std::to_string(coin));
  }
  Load("UI/Shop/shop_coin.png");
}

void RewardSlotView::ShowExp(int exp) {
  if (TxT_Desc) {
    TxT_Desc->Owner()->SetActive(true);
    TxT_Desc->SetText("EXP +" + std::to_string(exp));
  }
  Load("UI/Shop/shop_exp.png");
}

void RewardSlotView::ShowBox(RacesType winnerRacesType) {
  if (TxT_Desc) TxT_Desc->Owner()->SetActive(false);
  // Any winner other than Runner gets the demon box.
  Load(std::string("UI/Shop/") + (winnerRacesType == RacesType::Runner ? "reward_box_runner.png" : "reward_box_demon.png"));
}

void RewardSlotView::HideReward() { dispose_.Dispose(); }

// ---- IngameResultView ----

void IngameResultView::Init(SkylatchMain* p_mainGame) {
  m_mainGame = p_mainGame;
  if (ResultAnimation) ResultAnimation->Init();
  Active(go_Window, false);
  if (Img_BG_Black) Img_BG_Black->Owner()->SetActive(false);
  Active(Str_GameOver, false);
  // Must be read before ShowResult moves the holder to the origin; the reward phase slides it back
  // to this position.
  if (tf_ResultHolder) originResultPos = tf_ResultHolder->GetTransform().AnchoredPosition();
  for (ResultPartView* part : {myPartResult, counterPartResult})
    if (part) {
      part->m_MainGame = p_mainGame;
      part->Init();
    }
  Active(strVS, false);
  if (btnOK) btnOK->Owner()->SetActive(false);
  Active(rewardTitle, false);
  for (auto* slot : rewardSlots)
    if (slot) slot->Owner()->SetActive(false);
}

// homeData and awayData are references that are read only after the banner's waits, so the caller
// must keep both alive until the parts have started. The steps run in order within this one
// coroutine, while tweens and parts run alongside it.
task::Task<> IngameResultView::ShowResult(RacesType winRaceType, const PlayerData& homeData, const PlayerData& awayData,
                                          int myGetRatingScore, bool /*isCoreWin*/) {
  const engine::Lifetime life(this);
  SkylatchMain* main = m_mainGame;
  // Without a match the result counts as not won, which also rules out the reward phase that reads
  // from it.
  const bool won = main && winRaceType == main->GetHomeInfluence();
  if (tf_ResultHolder) tf_ResultHolder->GetTransform().SetAnchoredPosition({0, 0});
  Active(go_Window, true);
  Active(Str_GameOver, true);
  if (won)
    for (auto* e : go_effects) Active(e, true);
  if (Img_BG_Black) {
    Img_BG_Black->Owner()->SetActive(true);
    engine::Weak<engine::ui::Image> bg(Img_BG_Black);
    tween::Tween(0.5f, 0, 0.8f, tween::Curve::Linear, life).Subscribe([bg](const float& a) {
      if (auto* i = bg.Get()) i->SetAlpha(a);
    });
  }
  if (main) main->Audio().PlaySfx(won ? "ingame_result_win" : "ingame_result_lose");
  if (ResultAnimation) {
    if (won)
      co_await ResultAnimation->PlayVictoryAnimation();
    else
      co_await ResultAnimation->PlayDefeatAnimation();
  } else {
    // These times equal the lengths of the two banner animations, 1.7 s for victory and 2.0 s for
    // defeat, so the later steps keep their timing without a ResultAnim.
    co_await task::Delay(won ? 1.7 : 2.0, this);
  }
  co_await task::Delay(2.0, this);
  if (ResultAnimation)
    co_await ResultAnimation->HideAnimation();
  else
    co_await task::Delay(0.5, this);
  Active(Str_GameOver, false);
  if (myPartResult) {
    myPartResult->Owner()->SetActive(true);
    // Both parts are started without being awaited, so they slide in together.
    myPartResult->ShowPart(false, homeData, winRaceType, myGetRatingScore, homeName).Forget();
  }
  if (counterPartResult) {
    counterPartResult->Owner()->SetActive(true);
    // The counterpart is passed a score of 0, which keeps its trophy hidden.
    counterPartResult->ShowPart(true, awayData, winRaceType, 0, awayName).Forget();
  }
  Active(strVS, true);
  // A part needs 0.65 s plus 0.15 s per ruby, so with three rubies (1.1 s) the rewards begin while
  // the last one is still settling.
  co_await task::Delay(1.0, this);
  const bool rated = main && (main->Session().IsAIAutoMatch() || main->Session().IsMatching());
  if (won && rated) {
    if (tf_ResultHolder) {
      engine::Weak<engine::GameObject> holder(tf_ResultHolder);
      const engine::Vec2 to = originResultPos;
      // Scaling the target by p moves the holder from the origin, set at the start, to its
      // recorded position.
      tween::Tween(0.5f, 0, 1, tween::Curve::Linear, life).Subscribe([holder, to](const float& p) {
        if (auto* h = holder.Get()) h->GetTransform().SetAnchoredPosition(to * p);
      });
    }
    if (rewardGroup) {
      engine::Weak<engine::ui::CanvasGroup> g(rewardGroup);
      tween::Tween(0.5f, 0, 1, tween::Curve::Linear, life).Subscribe([g](const float& a) {
        if (auto* c = g.Get()) c->SetAlpha(a);
      });
    }
    // The button's growth starts here although it is activated at the end; no wait lies between,
    // so both happen in the same step.
    for (engine::GameObject* o : {rewardTitle, btnOK ? btnOK->Owner() : nullptr}) {
      if (!o) continue;
      engine::Weak<engine::GameObject> w(o);
      tween::Tween(0.5f, 0, 1, tween::Curve::InOutCubic, life).Subscribe([w](const float& s) {
        if (auto* g = w.Get()) g->GetTransform().SetLocalScale({s, s, s});
      });
    }
    Active(rewardTitle, true);
    // What the end of the match granted, never a figure recomputed here.
    const int coin = main->RewardCoin, exp = main->RewardExp;
    // An index beyond the list yields null, so a layout with fewer slots simply omits that reward.
    auto slot = [this](size_t i) { return i < rewardSlots.size() ? rewardSlots[i] : nullptr; };
    if (auto* s = slot(0); s && coin > 0) {
      s->Owner()->SetActive(true);
      s->ShowCoin(coin);
    }
    if (auto* s = slot(1); s && exp > 0) {
      s->Owner()->SetActive(true);
      s->ShowExp(exp);
    }
    if (auto* s = slot(2); s && main->RewardBox) {
      s->Owner()->SetActive(true);
      s->ShowBox(winRaceType);
    }
  }
  // Reached for every outcome, so a defeat or an unrated match also gets its OK button.
  if (btnOK) btnOK->Owner()->SetActive(true);
}

// Drops subscriptions only; the window and the slots keep their active state.
void IngameResultView::EndResult() {
  for (auto& d : disposable) d.Dispose();
  disposable.clear();
  for (auto* slot : rewardSlots)
    if (slot) slot->HideReward();
}
