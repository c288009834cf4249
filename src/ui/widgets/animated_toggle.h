#pragma once

#include <vector>

#include "engine/animation/animator.h"
#include "engine/base/event.h"
#include "engine/events/event_handlers.h"

namespace kvr::ui {

class AnimatedToggleGroup;

/// One tab of an `AnimatedToggleGroup`. The animator of its object has the triggers "Normal", "Pressed" and
/// "Highlighted". While it is the selected one it ignores the pointer.
class AnimatedToggle : public engine::Component,
                       public engine::IPointerClickHandler,
                       public engine::IPointerDownHandler,
                       public engine::IPointerUpHandler {
public:
    static void Describe(engine::Type<AnimatedToggle>& type);

    void Init(AnimatedToggleGroup& group);

    void OnPointerDown(engine::PointerEventData&) override;
    void OnPointerUp(engine::PointerEventData&) override;
    void OnPointerClick(engine::PointerEventData&) override;

    engine::Event<> onSelected;

private:
    friend class AnimatedToggleGroup;

    void showSelected(bool isSelected);

    bool interactable = false;
    engine::Ref<AnimatedToggleGroup> parent;
    engine::Ref<engine::Animator> anim;
};

/// Keeps exactly one of its toggles selected.
class AnimatedToggleGroup : public engine::Component {
public:
    static void Describe(engine::Type<AnimatedToggleGroup>& type);

    void OnClick(const engine::Ref<AnimatedToggle>& toggle);
    void OnEnable() override;

    std::vector<engine::Ref<AnimatedToggle>> toggles;
    /// When absent, the first is selected as the group is enabled.
    engine::Ref<AnimatedToggle> selected;
};

}  // namespace kvr::ui
