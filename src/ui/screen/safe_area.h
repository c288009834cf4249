#pragma once

#include "data/updates/update_manager.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_scaler.h"

namespace kvr::ui {

/// Announces itself to the update manager whenever the screen's size or safe area changes. One to a scene.
class SafeAreaManager : public data::DirtyBehaviour {
public:
    /// Both in screen pixels.
    engine::Rect SafeArea() const;
    engine::Rect ScreenSize() const;

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

private:
    void remember();

    engine::Vector2 lastResolution{0};
    engine::Rect lastSafeArea;
    engine::Ref<data::UpdateManager> um;
};

/// Keeps a rectangle that is stretched over a scaled canvas clear of notches, rounded corners and gesture bars.
/// It does nothing in a scene that lacks a `SafeAreaManager` or an update manager.
class SafeAreaTransform : public data::DirtyBehaviour {
public:
    static void Describe(engine::Type<SafeAreaTransform>& type);

    void DirtyUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

    /// The share of each inset that applies: x for the left, y for the bottom, width for the right, height for the top.
    engine::Rect percentages{1, 1, 1, 1};

private:
    bool findScaler();

    engine::Ref<SafeAreaManager> sam;
    engine::Ref<data::UpdateManager> um;
    engine::Ref<engine::Canvas> rootCanvas;
    engine::Ref<engine::CanvasScaler> canvasScaler;
};

}  // namespace kvr::ui
