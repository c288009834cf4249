#pragma once

#include <optional>

#include "commands/base/command.h"
#include "engine/canvas/canvas_group.h"

namespace kvr::ui {

/// Moves a canvas group's alpha evenly to a target, in scaled time. The delay counts against the duration.
class AnimateCanvasGroupAlpha final : public commands::Command {
public:
    /// Starts from the alpha that the group has at the first step.
    AnimateCanvasGroupAlpha(engine::Ref<engine::CanvasGroup> canvas, float duration, float startDelay, float target)
        : canvas(std::move(canvas)), duration(duration), target(target), startDelay(startDelay) {}
    AnimateCanvasGroupAlpha(engine::Ref<engine::CanvasGroup> canvas, float duration, float startDelay, float start,
                            float target)
        : canvas(std::move(canvas)), duration(duration), target(target), startDelay(startDelay), startingAlpha(start) {}

    /// Clearing it ends the command at its next step.
    bool Running = false;

private:
    engine::Routine execute() override;

    engine::Ref<engine::CanvasGroup> canvas;
    float duration;
    float target;
    float startDelay;
    std::optional<float> startingAlpha;
};

/// Fades the canvas group of its object at constant speed: the duration is that of a whole fade. A new fade takes
/// over from the last one.
class FadableCanvasGroup : public engine::Component {
public:
    static void Describe(engine::Type<FadableCanvasGroup>& type);

    float Alpha() const { return canvasGroup()->alpha; }
    void SetAlpha(float alpha) { canvasGroup()->alpha = alpha; }

    void FadeIn(float duration) { fadeTo(1, (1 - Alpha()) * duration); }
    void FadeOut(float duration) { fadeTo(0, Alpha() * duration); }

private:
    engine::Ref<engine::CanvasGroup> canvasGroup() const;
    void fadeTo(float target, float seconds);

    std::shared_ptr<AnimateCanvasGroupAlpha> alphaCommand;
};

}  // namespace kvr::ui
