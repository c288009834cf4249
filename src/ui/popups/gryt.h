#pragma once

#include "core/geometry/screen_rect.h"
#include "data/composition/data_composition.h"
#include "engine/canvas/canvas.h"

// A "gryt" is a pop-up that shows, beside what the player points at, a larger view of its data. A controller picks the
// source, activates a content with the source's data, and places it in every frame with the help of offset sources.
// All positions are screen pixels.

namespace kvr::ui {

/// The thing that is pointed at.
class IGrytSource {
public:
    virtual ~IGrytSource() = default;

    virtual core::ScreenRect GetCurrentScreenRect() const = 0;
    virtual data::DataCompositionPtr SourceData() const = 0;
};

class IGrytScreenSpaceOccupier {
public:
    virtual ~IGrytScreenSpaceOccupier() = default;

    /// Answers without moving anything.
    virtual core::ScreenRect GetScreenAreaOccupiedAtRootPosition(engine::Vector2 rootScreenPosition) = 0;
};

class IGrytScreenSpacePositionable {
public:
    virtual ~IGrytScreenSpacePositionable() = default;

    virtual void SetRootScreenPosition(engine::Vector2 rootScreenPosition) = 0;
};

/// The visible half of a pop-up. Derive from it virtually.
class IGrytContent : public IGrytScreenSpaceOccupier, public IGrytScreenSpacePositionable {
public:
    virtual data::DataCompositionPtr TargetData() const = 0;
    virtual bool Active() const = 0;
    virtual void Activate(data::DataCompositionPtr data) = 0;
    /// Hides it, and forgets the data.
    virtual void Deactivate() = 0;
};

class IGrytCanvasContent : public virtual IGrytContent {
public:
    virtual engine::Ref<engine::Canvas> ContentCanvas() = 0;
};

/// A content that stands at a fixed distance in front of a camera.
class IGrytCamSpaceContent : public virtual IGrytContent {
public:
    virtual engine::Ref<engine::Camera> ContentCamera() = 0;
};

class IGrytContentFactory {
public:
    virtual ~IGrytContentFactory() = default;

    virtual engine::Ref<IGrytContent> GetGrytContentInstanceForSource(const engine::Ref<IGrytSource>& source) = 0;
};

/// Hears from the sources when they want their pop-up, and when no longer.
class IGrytEventHandler {
public:
    virtual ~IGrytEventHandler() = default;

    virtual void OnGrytStarted(const engine::Ref<IGrytSource>& source) = 0;
    virtual void OnGrytStopped(const engine::Ref<IGrytSource>& source) = 0;
};

/// A rule that nudges the content's root point.
class IGrytContentPositionOffsetSource {
public:
    virtual ~IGrytContentPositionOffsetSource() = default;

    virtual void OffsetContentScreenPosition(IGrytContent& content, const IGrytSource& source,
                                             engine::Vector2& contentScreenPosition) = 0;
    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool value) = 0;
};

}  // namespace kvr::ui
