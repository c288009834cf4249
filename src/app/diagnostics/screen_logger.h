#pragma once

#include <string>
#include <vector>

#include "engine/canvas/graphics/text_graphic.h"
#include "engine/routines/routine.h"
#include "input/presses/press.h"

namespace kvr::app {

/// Shows short-lived messages over everything else, one to a row.
class ScreenLogger final : public engine::Component {
public:
    static void Describe(engine::Type<ScreenLogger>& type);
    /// The first call makes the logger, from the template "diagnostics/ScreenLogger".
    static void Log(std::string text);

private:
    engine::Routine show(std::string text);
    void drawRows();

    /// The prototype of a row, anchored to the upper left.
    engine::Ref<engine::TextGraphic> style;
    /// The seconds that a message stays.
    float delay = 5;
    float x = 30;
    /// The distance between rows.
    float y = 30;
    float width = 1000;
    float height = 200;

    std::vector<std::string> msgs;
    std::vector<engine::Ref<engine::TextGraphic>> rows;
};

/// Names on the screen what lies under each press as it ends.
class RayCastTester final : public engine::Component {
public:
    void OnStart() override;

private:
    void onPressEnded(input::PressEndedEvent& event);
};

}  // namespace kvr::app
