#pragma once

#include <optional>

#include "engine/animation/animator.h"
#include "engine/events/event_handlers.h"
#include "engine/scene/rect_transform.h"

namespace kvr::companion {

class GrytManager;

/// A source of a pop-up that begins once the pointer has rested on its object. Its times are unscaled.
class BaseGryt : public engine::Component, public engine::IPointerEnterHandler, public engine::IPointerExitHandler {
public:
    static void Describe(engine::Type<BaseGryt>& type);

    /// By how many pixels a rectangle sticks out of the screen along each axis; negative to the left and below.
    static engine::Vector2 CalculateRectTransformEdgeBleed(const engine::RectTransform& rect,
                                                           const engine::Ref<engine::Camera>& camera);

    bool GrytActive() const { return active; }
    /// An active pop-up hides until then.
    void ShowAfter(float seconds);
    /// Its turn in the manager's frame.
    void ManagedUpdate();

    void OnStart() override;
    void OnDisable() override { leave(); }
    void OnDestroy() override;
    void OnPointerEnter(engine::PointerEventData& event) override;
    void OnPointerEnter();
    void OnPointerExit(engine::PointerEventData&) override { leave(); }

    float grytDelay = 0.6F;

protected:
    /// The event is absent when the pointer came without one, as it does on a collider.
    virtual void initGryt(const std::optional<engine::PointerEventData>& event) = 0;
    virtual void updateGryt() {}
    virtual void endGryt() = 0;

    /// Ends the pop-up and forgets the pointer.
    void leave();

    bool isPointerEntered = false;

private:
    void hide();

    std::optional<engine::PointerEventData> enterEventData;
    bool active = false;
    float showGrytTime = 0;
    engine::Ref<GrytManager> grytManager;
};

/// A hint: raises an animator's flag, without delay, while the pointer rests on its object.
class HinterGryt final : public BaseGryt {
public:
    static void Describe(engine::Type<HinterGryt>& type);

    void OnCreate() override { grytDelay = 0; }

    engine::Ref<engine::Animator> animator;
    std::string mouseoverName = "Mouseover";

protected:
    void initGryt(const std::optional<engine::PointerEventData>& event) override;
    void endGryt() override;
};

}  // namespace kvr::companion
