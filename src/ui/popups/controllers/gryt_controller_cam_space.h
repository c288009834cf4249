#pragma once

#include "ui/popups/contents/simple_contents.h"
#include "ui/popups/controllers/gryt_controller.h"

namespace kvr::ui {

/// The scene's handler for `GrytInputDispatcherCamSpace`: shows the source that started last, after a delay, in one
/// content that it makes from a template.
class GrytControllerCamSpace : public GrytController, public IGrytEventHandler, public IGrytContentFactory {
public:
    static void Describe(engine::Type<GrytControllerCamSpace>& type);

    const engine::Ref<IGrytCamSpaceContent>& CurrentContent() const { return currentContent; }
    bool Active() const { return currentContent && currentContent->Active(); }

    void OnGrytStarted(const engine::Ref<IGrytSource>& source) override;
    /// Only the current source is heard.
    void OnGrytStopped(const engine::Ref<IGrytSource>& source) override;
    engine::Ref<IGrytContent> GetGrytContentInstanceForSource(const engine::Ref<IGrytSource>& source) override;

    void OnStart() override;
    void OnFrame() override { updateCurrentContentPosition(); }

    engine::Ref<engine::Camera> contentCamera;
    float contentCameraDepth = 0;
    /// In scaled time.
    float initialDelaySeconds = 0.5F;
    engine::Ref<engine::RectTransform> screenBoundsRect;
    engine::Ref<GrytCamSpaceContentSimple> grytContentTemplate;
    engine::Ref<engine::Transform> grytContentParent;
    /// Resets the local pose of the content when it is made.
    bool zeroOutContentInstance = true;

protected:
    virtual void updateCurrentContentPosition() { place(currentContent); }
    std::optional<core::ScreenRect> getGrytOuterBoundariesScreenRect() const override {
        return screenRectOf(screenBoundsRect);
    }
    virtual engine::Routine startGrytDelayed(engine::Ref<IGrytSource> source, float delaySeconds);
    /// Forgets the source, and with it a start that is still waiting.
    virtual void hideGryt();

private:
    engine::RoutineHandle grytDelayedStartRoutine;
    engine::Ref<GrytCamSpaceContentSimple> grytContentInstance;
    engine::Ref<IGrytCamSpaceContent> currentContent;
};

}  // namespace kvr::ui
