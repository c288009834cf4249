/*
 * Names the fields of the tutorial's actions for the type system and runs the commands that show a
 * pop-up or wait for a press. Both commands are routines: one hands over to the scene's
 * TutorialRenderer, the other polls the input once a frame.
 */
#include "playmat/tutorial/tutorial_actions.h"

#include "core/services/finder.h"
#include "input/presses/input_manager.h"
#include "playmat/tutorial/collider_mouse_events.h"
#include "playmat/tutorial/tutorial_renderer.h"

namespace kvr::playmat {

using namespace engine;

namespace {

std::optional<std::string> displayed(const core::LocalizableTextPtr& text) {
    return text ? std::optional(text->DisplayText()) : std::nullopt;
}

}  // namespace

void ShowArrow::Describe(Type<ShowArrow>& type) {
    type.Base<net::ClientAction>()
        .Field("entityIDs", &ShowArrow::entityIDs)
        .Field("handle", &ShowArrow::Handle)
        .Field("additionalParams", &ShowArrow::AdditionalParams)
        .Field("label", &ShowArrow::Label)
        .Field("waitMilliseconds", &ShowArrow::WaitMilliseconds)
        .Field("kwargs", &ShowArrow::Kwargs);
}

void HideArrow::Describe(Type<HideArrow>& type) {
    type.Base<net::ClientAction>().Field("handle", &HideArrow::Handle);
}

void WaitForMouse::Describe(Type<WaitForMouse>& type) {
    type.Base<net::ClientAction>();
}

Routine ShowPopupCommand::execute() {
    const Ref<TutorialRenderer> renderer = core::Finder::FindOrThrow<TutorialRenderer>();
    // The test is on the pointers, so a text that is present but displays as an empty string still
    // opens the pop-up.
    if (!message->text && !message->title) {
        renderer->Close();
        co_return;
    }
    // The command lasts as long as Show does. For a blocking message that is only the renderer's
    // timed waits, so the command ends while the pop-up still stands.
    co_yield renderer->Show(displayed(message->text), displayed(message->title), message->blocking);
}

Routine WaitForMouseCommand::execute() {
    const Ref<input::InputManager> input = input::InputManager::Find();
    while (!input->AnyPressStarted()) co_yield NextFrame;
}

void EventsForMouseOnCollider::Describe(Type<EventsForMouseOnCollider>& type) {
    type.Base<Component>().Field("onMouseEvent", &EventsForMouseOnCollider::onMouseEvent);
}

}  // namespace kvr::playmat
