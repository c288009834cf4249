#pragma once

#include "engine/events/event_data.h"
#include "engine/scene/component.h"
#include "input/base/event_system_extensions.h"

namespace kvr::input {

/// A strip of controls along an edge of the screen that stands beside the panels rather than in any of them, as a bar
/// of shortcuts over menus. While the active input context is on its layer, the keys reach its controls besides that
/// context's own: a push towards its edge that finds nothing more in the panel enters the bar, a push along it stays
/// in it, and a push away from it goes back to the control it was entered from. Nothing else selects them through the
/// context, and above a context of another layer (a blocker, a modal prompt), or with none, the bar takes no part.
class NavigationBar final : public engine::Component {
public:
    static void Describe(engine::Type<NavigationBar>& type);

    /// The enabled bar of that layer, if any.
    static Ref<NavigationBar> OnLayer(int layer);
    /// The enabled bar on the layer of the active context of the current event system, if any.
    static Ref<NavigationBar> Joined();

    /// Its controls that the keys may move to now, in the order in which they stand below it.
    Selectables Controls() const;
    bool Holds(const Ref<engine::Selectable>& control) const;
    /// Marks one of its controls as where a move of the keys has just gone, for the module to select once.
    void Choose(const Ref<engine::Selectable>& control) { chosen = control; }
    /// Whether the control is the one a move of the keys has just chosen; the choice is spent either way.
    bool TakeChosen(const Ref<engine::Selectable>& control);

    void OnEnable() override;
    void OnDisable() override;

    /// The edge of the screen it stands on.
    engine::MoveDirection edge = engine::MoveDirection::Up;
    int layer = 0;
    /// The control of the panel from which the bar was last entered.
    Ref<engine::Selectable> entry;

private:
    Ref<engine::Selectable> chosen;
};

}  // namespace kvr::input
