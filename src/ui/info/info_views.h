#pragma once

#include <string>

#include "engine/animation/animator.h"
#include "engine/canvas/graphics/text_graphic.h"
#include "engine/drawing/camera.h"
#include "engine/events/event_handlers.h"
#include "engine/routines/routine.h"
#include "engine/scene/rect_transform.h"

namespace kvr::ui {

/// A short text beside an object. Its animator has a trigger "out", whose clip ends in `DestroyFromAnimation`.
class InfoView : public engine::Component {
public:
    static void Describe(engine::Type<InfoView>& type);

    void Init(const std::string& key);
    void TransitionOut() { anim->SetTrigger("out"); }
    void DestroyFromAnimation() { engine::Destroy(sceneObject()); }

    engine::Ref<engine::TextGraphic> label;
    engine::Ref<engine::Animator> anim;
};

/// Makes and places the scene's info views.
class InfoViewManager : public engine::Component {
public:
    static void Describe(engine::Type<InfoViewManager>& type);

    /// The view opens towards the middle of the screen; `offset`, in the space of `relativeTo`, is mirrored to match.
    engine::Ref<InfoView> Show(const std::string& viewString, const engine::Transform& relativeTo,
                               engine::Vector3 offset);

    /// Anchored at the lower left.
    engine::Ref<InfoView> defaultViewTemplate;
    /// Covers the canvas.
    engine::Ref<engine::RectTransform> container;
    engine::Ref<engine::RectTransform> canvasRect;
    engine::Ref<engine::Camera> cam;
    /// How long a press must last to count as a hold.
    float tapDuration = 0.1F;
};

/// Shows an info view for as long as the pointer is held on its object.
class ShowInfoViewOnTapAndHold : public engine::Component,
                                 public engine::IPointerDownHandler,
                                 public engine::IPointerUpHandler {
public:
    static void Describe(engine::Type<ShowInfoViewOnTapAndHold>& type);

    /// An empty `relativeTo` becomes its own transform.
    void OnStart() override;
    void OnPointerDown(engine::PointerEventData&) override;
    void OnPointerUp(engine::PointerEventData&) override { clear(); }
    /// The pointer's release would not reach it any more.
    void OnDisable() override { clear(); }

    /// The key of the text.
    std::string viewString;
    engine::Vector3 offset{0};
    /// Its own transform when absent.
    engine::Ref<engine::Transform> relativeTo;

private:
    engine::Routine showAfterHold();
    void clear();

    engine::Ref<InfoView> instance;
    /// The running wait, if any.
    engine::RoutineHandle holdRoutine;
};

}  // namespace kvr::ui
