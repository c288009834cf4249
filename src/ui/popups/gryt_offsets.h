#pragma once

#include <vector>

#include "input/presses/input_manager.h"
#include "ui/popups/gryt.h"

namespace kvr::ui {

/// What the offset rules share. A controller uses those on its own object and on its active children.
class GrytOffset : public engine::Component, public IGrytContentPositionOffsetSource {
public:
    static void Describe(engine::Type<GrytOffset>& type);

    bool Enabled() const final { return Component::Enabled(); }
    void SetEnabled(bool value) final { Component::SetEnabled(value); }

    void OnStart() override;

    /// The root canvas above the component, unless one is given.
    engine::Ref<engine::Canvas> grytCanvas;

protected:
    /// An offset is in canvas units or, when it is factored, in sizes of the source.
    engine::Vector2 inPixels(engine::Vector2 offset, bool isFactored, const core::ScreenRect& sourceRect) const;
};

class GrytOffsetSimple final : public GrytOffset {
public:
    static void Describe(engine::Type<GrytOffsetSimple>& type);

    void OffsetContentScreenPosition(IGrytContent& content, const IGrytSource& source,
                                     engine::Vector2& contentScreenPosition) override;

    engine::Vector2 grytPositionOffset{0};
    bool offsetIsFactored = false;
};

/// A rule that keeps the pop-up from under the finger, and so by default rests while a mouse is in use.
class GrytTouchOffset : public GrytOffset {
public:
    static void Describe(engine::Type<GrytTouchOffset>& type);

    void OnStart() override;

    bool forTouchModeOnly = true;

protected:
    bool applies() const { return !forTouchModeOnly || !input || !input->Cursor(); }

private:
    engine::Ref<input::InputManager> input;
};

struct OffsetByScreenSegment {
    static void Describe(engine::Type<OffsetByScreenSegment>& type);

    engine::Ref<engine::RectTransform> screenSegmentRect;
    engine::Vector2 offset{0};
    bool offsetIsFactored = true;
};

/// Adds the offset of the segment that holds most of the source; of equal ones, the first.
class GrytOffsetPositionByScreenSegment final : public GrytTouchOffset {
public:
    static void Describe(engine::Type<GrytOffsetPositionByScreenSegment>& type);

    void OffsetContentScreenPosition(IGrytContent& content, const IGrytSource& source,
                                     engine::Vector2& contentScreenPosition) override;

    std::vector<OffsetByScreenSegment> offsetsByScreenSegments;

private:
    const OffsetByScreenSegment* segmentHolding(const core::ScreenRect& sourceRect) const;
};

/// Slides the content off its source, towards the middle of the canvas.
class GrytOffsetToAvoidSourceOverlap final : public GrytTouchOffset {
public:
    static void Describe(engine::Type<GrytOffsetToAvoidSourceOverlap>& type);

    void OffsetContentScreenPosition(IGrytContent& content, const IGrytSource& source,
                                     engine::Vector2& contentScreenPosition) override;

    void OnStart() override;

    int maxAttempts = 1;
};

}  // namespace kvr::ui
