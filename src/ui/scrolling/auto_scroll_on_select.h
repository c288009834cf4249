#pragma once

#include <string>

#include "engine/controls/scroll_view.h"
#include "engine/events/event_handlers.h"
#include "engine/routines/routine.h"

namespace kvr::ui {

/// Scrolls its item to the middle of the list when it is selected. Outside a scroll view it removes itself.
class WuxContinueAutoScrollOnSelect : public engine::Component, public engine::ISelectHandler {
public:
    static void Describe(engine::Type<WuxContinueAutoScrollOnSelect>& type);

    void AutoCenterWhenSelected(bool value) { autoCenterWhenSelected = value; }
    void RequireOnScreen(bool value) { requireOnScreen = value; }

    void OnStart() override;
    void OnSelect(engine::BaseEventData&) override;

    /// When empty, it scrolls under any input module.
    std::string limitToInputModuleType = "Gamepad";
    float scrollDurationSecs = 0.2F;
    bool autoCenterWhenSelected = true;
    /// Centres its own object, and not the child of the content that holds it.
    bool thisIsScrollTarget = false;
    /// Scrolls only when its object lies within the scroll view already.
    bool requireOnScreen = false;

private:
    void initialize();
    bool isWithinScrollView() const;
    bool suitsInputModule() const;
    engine::Routine scrollIntoView();

    engine::Ref<engine::ScrollView> scrollRect;
    engine::Ref<engine::RectTransform> itemRectTransform;
};

}  // namespace kvr::ui
