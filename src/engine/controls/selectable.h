#pragma once

#include <vector>

#include "engine/canvas/graphics/graphic.h"
#include "engine/events/event_handlers.h"

namespace kvr::engine {

class Selectable;

/// Where the selection may go from a control.
struct Navigation {
    enum class Mode { None, Horizontal, Vertical, Automatic, Explicit };
    BOOST_DESCRIBE_NESTED_ENUM(Mode, None, Horizontal, Vertical, Automatic, Explicit)

    static void Describe(Type<Navigation>& type);

    /// Whether it looks for a neighbour by itself in that direction.
    bool Searches(MoveDirection direction) const;
    Ref<Selectable> ExplicitNeighbour(MoveDirection direction) const;

    Mode mode = Mode::Automatic;
    /// With nothing ahead, a search along one axis goes on from the far end.
    bool wrapAround = false;
    Ref<Selectable> selectOnLeft;
    Ref<Selectable> selectOnUp;
    Ref<Selectable> selectOnRight;
    Ref<Selectable> selectOnDown;
};

/// The base of every control: it can be hovered, pressed, selected and disabled, and shows which it is.
class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IMoveHandler {
public:
    static void Describe(Type<Selectable>& type);
    /// The active and enabled controls.
    static const std::vector<Ref<Selectable>>& All();

    /// The control's own flag.
    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    /// Its own flag and those of the canvas groups above it.
    bool IsInteractable() const;
    /// Active, enabled and interactable.
    bool IsUsable() const { return IsActiveAndEnabled() && IsInteractable(); }

    /// Selects it in the current event system.
    void Select();
    /// The neighbour that `navigation` gives; absent when there is none.
    Ref<Selectable> FindSelectable(MoveDirection direction) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerEnter(PointerEventData&) override { setState(hovered, true); }
    void OnPointerExit(PointerEventData&) override { setState(hovered, false); }
    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;
    void OnSelect(BaseEventData&) override { setState(selected, true); }
    void OnDeselect(BaseEventData&) override { setState(selected, false); }
    void OnMove(AxisEventData& event) override;

    Navigation navigation;

    /// Its tint, and the scale of its object, show the state.
    Ref<Graphic> targetGraphic;
    Color highlightedTint{1.12F, 1.12F, 1.12F, 1};
    Color pressedTint{0.8F, 0.8F, 0.8F, 1};
    float pressedScale = 0.97F;
    /// Given to the canvas group on its object or, without one, to the tint.
    float disabledAlpha = 0.4F;
    /// The tint while it is not interactable: a choice that stands chosen may show as lit rather than faded.
    Color disabledTint = Color::White;
    /// Shown while it is selected.
    Ref<SceneObject> focusRing;
    float fadeDuration = 0.08F;

private:
    struct Look {
        Color tint = Color::White;
        float scale = 1;
        float alpha = 1;

        bool operator==(const Look&) const = default;
    };

    void setState(bool& state, bool value);
    Look wantedLook() const;
    void show(const Look& look);
    Routine fadeTo(Look wanted);

    bool interactable = true;
    bool hovered = false;
    bool pressed = false;
    bool selected = false;
    Look shown;
    RoutineHandle fade;
};

}  // namespace kvr::engine
