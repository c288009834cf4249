#pragma once

#include "data/views/subscriber.h"
#include "input/clicks/click_events.h"
#include "ui/popups/gryt.h"

namespace kvr::ui {

/// A source that asks the scene's `IGrytEventHandler` for its pop-up while the mouse hovers over its object, or a
/// finger long-presses it. Its rectangle is that of the bounds on its object.
class GrytInputDispatcherCamSpace final : public data::Subscriber, public IGrytSource {
public:
    static void Describe(engine::Type<GrytInputDispatcherCamSpace>& type);

    core::ScreenRect GetCurrentScreenRect() const override;
    data::DataCompositionPtr SourceData() const override { return Data(); }

    /// Only kept for those who use the source.
    engine::Ref<engine::Camera> SourceCamera;

protected:
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void onLongPressStarted(input::LongPressStartedEvent& event);
    void onLongPressEnded() { longPressed = false; }
    bool isHovered() const;
    void setGryting(bool wanted);

    engine::Ref<input::InputManager> input;
    engine::Ref<IGrytEventHandler> grytHandler;
    bool longPressed = false;
    /// It has reported a start, and no stop yet.
    bool currentlyGryting = false;
};

}  // namespace kvr::ui
