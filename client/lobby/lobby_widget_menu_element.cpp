/*
 * Fills one edit-menu row from a copy of its widget and reports icon taps with that copy, so the
 * row can be filled again for another widget at any time.
 */
#include "client/lobby/lobby_widget_menu_element.h"

#include "client/data/str_meta.h"
#include "client/lobby/lobby_view_util.h"

void LobbyWidgetMenuElement::Set(const LobbyWidgetData& widget, std::function<void(const LobbyWidgetData&)> onTap) {
  widget_ = widget;
  onTap_ = std::move(onTap);
  lobby_view::SetText(NameText, StrMeta::Get(widget.NameText));
  lobby_view::SetText(DescText, widget.DescText);
  lobby_view::SetActive(ToggleObject, widget.IsOn);
  lobby_view::SetSprite(WidgetIcon, widget.IconFileName);
  if (subscribed_) return;
  // One subscription for the row's life; each Set only changes what it reports.
  subscribed_ = true;
  // The click handler holds the row weakly, so a tap that arrives after the row is gone does
  // nothing.
  engine::Weak<LobbyWidgetMenuElement> self(this);
  if (engine::ui::Image* icon = WidgetIcon.Get())
    lobby_view::OnClick(icon->Owner(), [self] {
      if (self.Alive() && self->onTap_) self->onTap_(self->widget_);
    });
}

void LobbyWidgetMenuElement::SetLifted(bool lifted) { lobby_view::SetActive(Glow, lifted); }
