/*
 * Keeps one list of the enabled navigation bars and finds in it the bar for a layer or for the
 * active input context. OnEnable appends a bar and OnDisable takes it out, so lookups see the
 * enabled ones. What a bar remembers, its entry and chosen controls, is dropped when it is
 * disabled.
 */
#include "input/navigation/navigation_bar.h"

#include <algorithm>

#include "engine/base/global.h"
#include "input/navigation/advanced_selectable_navigation.h"

namespace kvr::input {

using namespace engine;

namespace {

struct EnabledBars {
    std::vector<Ref<NavigationBar>> bars;
};

std::vector<Ref<NavigationBar>>& enabledBars() {
    return Global<EnabledBars>::Get().bars;
}

}  // namespace

void NavigationBar::Describe(Type<NavigationBar>& type) {
    type.Base<Component>().Field("edge", &NavigationBar::edge).Field("layer", &NavigationBar::layer);
}

Ref<NavigationBar> NavigationBar::OnLayer(int layer) {
    for (const Ref<NavigationBar>& bar : enabledBars()) {
        // When two bars share a layer, the one enabled first wins, since new bars go to the end of
        // the list.
        if (bar && bar->layer == layer) return bar;
    }
    return nullptr;
}

Ref<NavigationBar> NavigationBar::Joined() {
    const auto contexts = OnEventSystem<IInputContextHolder>();
    const std::optional<int> layer = contexts ? contexts->ActiveContextLayer() : std::nullopt;
    return layer ? OnLayer(*layer) : nullptr;
}

Selectables NavigationBar::Controls() const {
    Selectables controls = sceneObject().GetComponentsInChildren<Selectable>();
    std::erase_if(controls, [](const auto& control) { return !IsSelectableValidForNavigation(control); });
    return controls;
}

bool NavigationBar::Holds(const Ref<Selectable>& control) const {
    return control && control->transform().IsChildOf(transform());
}

bool NavigationBar::TakeChosen(const Ref<Selectable>& control) {
    // A null control never matches, even while nothing is chosen, yet it still spends the choice.
    const bool taken = control && chosen == control;
    chosen = nullptr;
    return taken;
}

void NavigationBar::OnEnable() {
    enabledBars().push_back(this);
}

void NavigationBar::OnDisable() {
    std::erase(enabledBars(), Ref<NavigationBar>(this));
    entry = nullptr;
    chosen = nullptr;
}

}  // namespace kvr::input
