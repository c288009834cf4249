#pragma once

#include "engine/events/event_data.h"
#include "engine/scene/component.h"
#include "input/base/event_system_extensions.h"

namespace kvr::input {

/// A strip of controls along an edge of the screen that stands beside the panels rather than in any of them, as a bar
/// of shortcuts over menus. While the active input context is on its layer, the bar's controls are available with that
/// context's own: a push towards its edge that finds nothing more in the panel enters the bar, a push along it stays
/// in it, and a push away from it goes back to the control it was entered from. Above a context of another layer (a
/// blocker, a modal prompt) it takes no selection.
class NavigationBar final : public engine::Component {
public:
    static void Describe(engine::Type<NavigationBar>& type);

    /// The enabled bar of that layer, if any.
    static Ref<NavigationBar> OnLayer(int layer);
    /// The enabled bar whose controls are among these, as they are while it joins the active context.
    static Ref<NavigationBar> Among(const Selectables& controls);

    /// Its controls that the keys may move to now, in the order in which they stand below it.
    Selectables Controls() const;
    bool Holds(const Ref<engine::Selectable>& control) const;

    void OnEnable() override;
    void OnDisable() override;

    /// The edge of the screen it stands on.
    engine::MoveDirection edge = engine::MoveDirection::Up;
    int layer = 0;
    /// The control of the panel from which the bar was last entered.
    Ref<engine::Selectable> entry;
};

}  // namespace kvr::input
