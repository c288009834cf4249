#pragma once

#include <optional>
#include <string>

#include "engine/animation/animator.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/graphics/rich_label.h"
#include "input/presses/input_manager.h"

namespace kvr::playmat {

/// The tutorial's pop-up over the board. A non-blocking pop-up closes on
/// the first touch once `blockForSeconds` have passed; a blocking one stays until `Close`.
class TutorialRenderer : public engine::Component {
public:
    static void Describe(engine::Type<TutorialRenderer>& type);

    /// Bold words of the prompt show in teal. The title, when there is one, fires the animator's trigger of its name.
    engine::Routine Show(std::optional<std::string> prompt, std::optional<std::string> title, bool blocking);
    void Close();
    /// Marks the prompt as dealt with; for a control of the pop-up.
    void TutorialPromptComplete() { tutorialPromptComplete = true; }
    engine::Routine DisableObject(engine::Ref<engine::Animator> animator, std::string stateName);

    void OnStart() override;

    engine::Ref<engine::Animator> wideanimator;
    engine::Ref<engine::RichLabel> widePromptText;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    float blockForSeconds = 0;

private:
    engine::Routine closeOnTouch();
    void setBlocksInput(bool value);

    engine::Ref<input::InputManager> input;
    bool tutorialPromptComplete = false;
};

/// The prompt with its bold words wrapped in teal.
std::string TealBold(std::string prompt);

}  // namespace kvr::playmat
