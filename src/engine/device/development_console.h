#pragma once

/// The log panel that a development build lays over the app. This desktop engine draws no such panel, so here it is
/// only the switch that the app's own log views turn off once they show the log themselves; nothing changes on screen.
namespace kvr::engine::DevelopmentConsole {

/// Always false in a release build, whatever was asked.
bool Visible();
void SetVisible(bool visible);

}  // namespace kvr::engine::DevelopmentConsole
