#pragma once

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/graphics/particle_emitter.h"
#include "input/presses/input_manager.h"

namespace kvr::playmat {

/// An arrow drawn on a canvas between two screen points, whose long body stretches rather than repeats, with a
/// reticle at its target. Lengths are canvas units.
class CanvasArrow : public engine::Component {
public:
    static void Describe(engine::Type<CanvasArrow>& type);

    /// Screen pixels. A head or reticle shown anew fades in over `reticleFadeDuration`; a first show sets them at once.
    void Show(engine::Vector2 source, engine::Vector2 target, bool showReticle);
    void Hide();
    bool ShowsHead() const { return showHead; }
    bool ShowsReticle() const { return showReticle; }

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

    engine::Ref<engine::RectTransform> arrowRoot;
    engine::Ref<engine::RectTransform> rotationRoot;
    engine::Ref<engine::RectTransform> headRoot;
    engine::Ref<engine::CanvasGroup> head;
    engine::Ref<engine::CanvasGroup> reticle;
    engine::Ref<engine::ParticleEmitter> reticleEmitter;
    float reticleFadeDuration = 0.25F;
    engine::Ref<engine::RectTransform> bodyMask;
    float maskHeightOffset = -120;
    float bodyStretchZeroLength = 250;
    float bodyStretchOneLength = 750;
    float maxUnstrestchedBodyLength = 512;
    engine::Ref<engine::CanvasGroup> tailGroup;
    float tailAlphaZeroLength = 120;
    float tailAlphaOneLength = 240;

private:
    void shapeBody(float distance);

    engine::Ref<engine::Canvas> canvas;
    bool showHead = true;
    bool showReticle = false;
    bool previousShow = false;
};

/// Draws the arrow beside it along the first press, from where it went down to where it is, with the reticle while
/// the left Control key is held. It removes itself in a running app, where a session is up.
class CanvasArrowTester : public engine::Component {
public:
    static void Describe(engine::Type<CanvasArrowTester>& type);

    void OnStart() override;
    void OnFrame() override;

private:
    void onPressStarted(input::PressStartedEvent& event);
    void onPressEnded(input::PressEndedEvent& event);
    void draw();

    engine::Ref<CanvasArrow> arrow;
    engine::Ref<input::InputManager> input;
    input::PressPtr tracked;
};

}  // namespace kvr::playmat
