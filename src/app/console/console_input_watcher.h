#pragma once

#include <string>
#include <vector>

#include "engine/input/key_code.h"
#include "engine/scene/component.h"

namespace kvr::app {

/// Opens and closes the developer console by a key, by several fingers or by gamepad axes. It starts closed.
class ConsoleInputWatcher final : public engine::Component {
public:
    static void Describe(engine::Type<ConsoleInputWatcher>& type);

    void ToggleConsole() { innerPanel->SetActive(!innerPanel->ActiveSelf()); }

    void OnStart() override { innerPanel->SetActive(false); }
    void OnFrame() override;

private:
    engine::KeyCode keyboardKey = engine::KeyCode::BackQuote;
    /// Every finger that comes down as this many, or more, are on the screen toggles.
    int touchScreenReq = 3;
    /// It toggles in every frame in which all of these are pushed.
    std::vector<std::string> joystickAxes;
    engine::Ref<engine::SceneObject> innerPanel;
};

}  // namespace kvr::app
