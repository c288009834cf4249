/*
 * Registers the cheat components and passes a slider's value on to the engine's time scale. Typed
 * text goes from the input field to the virtual `RunCheat`, so an overriding class receives it
 * with no change here.
 */
#include "app/cheats/cheats.h"

#include "engine/time/time.h"

namespace kvr::app {

using namespace engine;

void Cheats::Describe(Type<Cheats>& type) {
    type.Base<Component>()
        .Named("kvr.core.cheats.Cheats")
        .Field("multipleCheatArgumentDelimiter", &Cheats::multipleCheatArgumentDelimiter)
        .Operation("RunCheat", &Cheats::RunCheat);
}

void RunCheatFromInputFieldText::Describe(Type<RunCheatFromInputFieldText>& type) {
    type.Base<Component>()
        .Field("input", &RunCheatFromInputFieldText::input)
        .Field("cheats", &RunCheatFromInputFieldText::cheats)
        .Operation("Event_RunCheatFromInput", &RunCheatFromInputFieldText::Event_RunCheatFromInput);
}

void TimeScaleCheatRenderer::Describe(Type<TimeScaleCheatRenderer>& type) {
    type.Base<DestroyInRelease>()
        .Field("slider", &TimeScaleCheatRenderer::slider)
        .Operation("OnValueChanged", &TimeScaleCheatRenderer::OnValueChanged);
}

void TimeScaleCheatRenderer::OnValueChanged() {
    // Passed on as it is; the slider's own range is the only limit applied here.
    Time::SetScale(slider->Value());
}

}  // namespace kvr::app
