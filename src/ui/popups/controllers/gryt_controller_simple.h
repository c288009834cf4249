#pragma once

#include "ui/popups/contents/simple_contents.h"
#include "ui/popups/controllers/gryt_controller.h"
#include "ui/popups/sources/gryt_source_markup.h"

namespace kvr::ui {

/// Keeps an active content beside a source; its user gives it both.
class GrytContentPositioner : public GrytController {
public:
    static void Describe(engine::Type<GrytContentPositioner>& type);

    void SetCurrentSource(const engine::Ref<IGrytSource>& value);
    const engine::Ref<IGrytContent>& CurrentContent() const { return currentContent; }
    void SetCurrentContent(const engine::Ref<IGrytContent>& value);
    std::optional<core::ScreenRect> GetGrytOuterBoundariesScreenRect() const {
        return getGrytOuterBoundariesScreenRect();
    }

    void OnFrame() override { updateContentScreenPosition(); }

    engine::Ref<engine::RectTransform> screenBordersRect;

protected:
    virtual void onCurrentSourceChanged(const engine::Ref<IGrytSource>& /*source*/) {}
    virtual void onCurrentContentChanged(const engine::Ref<IGrytContent>& /*content*/) {}
    virtual void updateContentScreenPosition() { place(currentContent); }
    std::optional<core::ScreenRect> getGrytOuterBoundariesScreenRect() const override {
        return screenRectOf(screenBordersRect);
    }

private:
    engine::Ref<IGrytContent> currentContent;
};

/// Also hides the content on every change, and shows it once a source has been current for the delay.
class GrytContentHandler : public GrytContentPositioner {
public:
    static void Describe(engine::Type<GrytContentHandler>& type);

    /// In scaled time.
    float activationDelaySeconds = 0.5F;

protected:
    void onCurrentSourceChanged(const engine::Ref<IGrytSource>&) override { updateContentState(); }
    void onCurrentContentChanged(const engine::Ref<IGrytContent>&) override { updateContentState(); }
    virtual void updateContentState();
    virtual engine::Routine startGrytDelayed(engine::Ref<IGrytSource> source, float delaySeconds);

private:
    engine::RoutineHandle grytDelayedStartRoutine;
};

/// Shows its one content for the markup under the pointer.
class GrytControllerSimple final : public GrytContentHandler {
public:
    static void Describe(engine::Type<GrytControllerSimple>& type);

    void OnStart() override;
    void OnFrame() override;

    engine::Ref<GrytMarkupWatcher> watcher;
    engine::Ref<GrytContentSimpleBase> content;
};

}  // namespace kvr::ui
