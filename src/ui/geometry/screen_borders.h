#pragma once

#include "core/geometry/screen_rect.h"
#include "core/models/versioned_model.h"
#include "engine/drawing/camera.h"

namespace kvr::ui {

/// A camera's part of the screen, less four borders. Its version also moves with the screen and the viewport.
class ScreenBorders : public core::VersionedModel {
public:
    std::uint64_t Version() override;
    /// In pixels; all zero without a camera.
    core::ScreenRect Rect() const;

    engine::Ref<engine::Camera> Camera;
    /// In pixels.
    int Left = 0;
    int Right = 0;
    int Top = 0;
    int Bottom = 0;

private:
    /// All that the area depends on.
    struct Inputs {
        bool operator==(const Inputs&) const = default;

        engine::AnyRef camera;
        std::array<int, 4> borders{};
        engine::Vector2Int screenSize{0};
        engine::Rect camRect;
    };

    Inputs lastSeen;
};

/// The same for the camera on or above its object, with borders that are shares of the screen.
class BehaviourScreenBorders : public engine::Component, public virtual core::IVersionedModel {
public:
    static void Describe(engine::Type<BehaviourScreenBorders>& type);

    /// Absent before its start.
    engine::Ref<engine::Camera> Camera() const { return innerScreen.Camera; }
    std::uint64_t Version() override { return updatedScreen().Version(); }
    core::ScreenRect Rect() { return updatedScreen().Rect(); }

    void OnStart() override;

    float LeftBorder = 0.1F;
    float TopBorder = 0.1F;
    float RightBorder = 0.1F;
    float BottomBorder = 0.1F;

private:
    ScreenBorders& updatedScreen();

    ScreenBorders innerScreen;
};

}  // namespace kvr::ui
