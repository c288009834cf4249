/*
 * Shows passing messages on the screen through a single logger object that is found or made on
 * demand. Each message runs its own routine, which adds the text, waits and removes it again, and
 * redraws the rows after both changes. RayCastTester uses it to print the name of each collider
 * hit where a press ended.
 */
#include "app/diagnostics/screen_logger.h"

#include <algorithm>

#include "commands/blocks/leaves.h"
#include "core/events/event_dispatcher.h"
#include "core/picking/ray_util.h"
#include "engine/assets/resources.h"
#include "engine/assets/scenes.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/rect_transform.h"
#include "input/presses/input_manager.h"

namespace kvr::app {

using namespace engine;

void ScreenLogger::Describe(Type<ScreenLogger>& type) {
    type.Base<Component>()
        .Field("style", &ScreenLogger::style)
        .Field("delay", &ScreenLogger::delay)
        .Field("x", &ScreenLogger::x)
        .Field("y", &ScreenLogger::y)
        .Field("width", &ScreenLogger::width)
        .Field("height", &ScreenLogger::height);
}

void ScreenLogger::Log(std::string text) {
    auto logger = Scenes::FindComponent<ScreenLogger>();
    if (!logger) {
        logger = Instantiate(Resources::Load<SceneObject>("diagnostics/ScreenLogger"))->GetComponent<ScreenLogger>();
        logger->SetName("screenLogger");
    }
    logger->StartRoutine(logger->show(std::move(text)));
}

// The text is taken by value because the routine outlives the caller's string.
Routine ScreenLogger::show(std::string text) {
    msgs.push_back(text);
    drawRows();
    co_yield commands::Wait(delay);
    // Removes the first equal text. Two equal messages cannot be told apart, so it does not matter
    // which routine removes which; each takes out exactly one.
    msgs.erase(std::ranges::find(msgs, text));
    drawRows();
}

void ScreenLogger::drawRows() {
    while (rows.size() <= msgs.size()) rows.push_back(Instantiate(style, transform()));
    // There is one row more than there are messages, and it carries the heading beneath them. With
    // two messages and y at 30, the rows sit at 0 and -30 and the heading at -60. Rows left over
    // from a busier moment are hidden and kept for reuse.
    for (std::size_t index = 0; index < rows.size(); ++index) {
        TextGraphic& row = *rows[index];
        row.sceneObject().SetActive(index <= msgs.size());
        row.text = index < msgs.size() ? msgs[index] : "Showing Screen Logger";
        row.rectTransform().SetAnchoredPosition({x, -y * static_cast<float>(index)});
        row.rectTransform().SetSizeDelta({width, height});
    }
}

void RayCastTester::OnStart() {
    ScreenLogger::Log("Showing ray casts on press.");
    // The handler belongs to this component, while the messages go through the static Log, so no
    // reference to the logger is needed.
    core::EventExtensions::AddListener<input::PressEndedEvent>(input::InputManager::Find(), this,
                                                               &RayCastTester::onPressEnded);
}

void RayCastTester::onPressEnded(input::PressEndedEvent& event) {
    const auto query = core::RayUtil::RacastQueryInAllCameras(event.Press->Current().Position, true);
    // Each hit becomes a message of its own, so one press over three colliders adds three rows.
    for (const core::CameraRaycastHit& each : query.Data) ScreenLogger::Log(each.Hit.collider->Name());
}

}  // namespace kvr::app
