/*
 * Shows and hides the loading window and runs its animation from a repeating timer. ShowLoading
 * builds the three texts, draws frame 0 and starts the ticker, which advances index_ and calls
 * ShowFrame until HideLoading disposes it. Picture and text share that one index.
 */
#include "client/lobby/lobby_mini_loading.h"

#include "client/data/str_meta.h"
#include "client/lobby/lobby_view_util.h"
#include "platform/rx/timers.h"

void LobbyMiniLoading::ShowLoading() {
  lobby_view::SetActive(go_Window, true);
  const std::string base = StrMeta::Get("WARM_LOADING");
  texts_ = {base + ".", base + "..", base + "..."};
  index_ = 0;
  ShowFrame();
  // Calling ShowLoading twice must not leave two tickers advancing the same index.
  ticker_.Dispose();
  engine::Weak<LobbyMiniLoading> self(this);
  ticker_ = rx::Interval(FrameSeconds, go_Window.Get() ? engine::Lifetime(go_Window.Get()) : engine::Lifetime(this))
                .Subscribe([self](const int64_t&) {
                  if (!self.Alive()) return;
                  // The index wraps at the number of pictures, or at the number of texts when
                  // there are no pictures, so the dots still move with an empty sheet.
                  const int frames = self->sheet.empty() ? static_cast<int>(self->texts_.size()) : static_cast<int>(self->sheet.size());
                  self->index_ = (self->index_ + 1) % frames;
                  self->ShowFrame();
                });
}

void LobbyMiniLoading::ShowFrame() {
  if (!sheet.empty()) lobby_view::SetSprite(loadAnim, sheet[static_cast<size_t>(index_) % sheet.size()]);
  // The frames may outnumber the three texts; the text follows the frame round its own cycle.
  if (!texts_.empty()) lobby_view::SetText(txt_Load, texts_[static_cast<size_t>(index_) % texts_.size()]);
}

void LobbyMiniLoading::HideLoading() {
  ticker_.Dispose();
  lobby_view::SetActive(go_Window, false);
}

bool LobbyMiniLoading::IsShowing() const {
  const engine::GameObject* w = go_Window.Get();
  return w && w->ActiveSelf();
}
