#pragma once

#include <memory>
#include <optional>
#include <string>

#include "boardview/sequences/zindle_sequences.h"
#include "commands/base/command.h"
#include "engine/animation/animator.h"
#include "engine/canvas/graphics/rich_label.h"
#include "engine/controls/button.h"
#include "net/records/client_actions.h"

namespace kvr::playmat {

/// The bar that tells the local player what to do, with up to two buttons. Whoever asks the player listens on
/// `OnClicked` and then reads `Accepted` or `Cancelled`; a click removes every listener.
class PromptRenderer : public engine::Component {
public:
    static constexpr float PromptAnimTime = 0.3F;

    static void Describe(engine::Type<PromptRenderer>& type);

    void OnStart() override;

    /// An absent button text hides that button. The listeners of the last prompt go at once, also when the bar first
    /// has to finish hiding.
    virtual void Show(std::string prompt, std::optional<std::string> okText, std::optional<std::string> cancelText);
    /// Dropped while a show runs.
    engine::Routine Hide();
    void ShowPrompts(bool isOn);
    virtual void OkClicked();
    virtual void CancelClicked();
    void ResetClicks();
    /// Applies from the next show.
    void SetEnabled(bool isE) { isEnabled = isE; }
    bool IsEnabled() const { return isEnabled; }
    void SetOKEnabled(bool isE);
    bool RunningShow() const { return runningShow; }
    bool RunningHide() const { return runningHide; }

    engine::Event<> OnClicked;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::RichLabel> promptText;
    engine::Ref<engine::Button> okButton;
    engine::Ref<engine::Button> cancelButton;
    engine::Ref<engine::SceneObject> buttonBox;
    engine::Ref<engine::RichLabel> okButtonText;
    engine::Ref<engine::RichLabel> cancelButtonText;
    bool Accepted = false;
    bool Cancelled = false;

protected:
    virtual engine::Routine showRoutine(std::string prompt, std::optional<std::string> okText,
                                        std::optional<std::string> cancelText);
    void clicked(bool& flag);

    bool runningShow = false;
    bool runningHide = false;
    bool isEnabled = true;
};

/// Whether the prompt bar may show its buttons.
struct SetPrompt : net::ClientAction {
    static void Describe(engine::Type<SetPrompt>& type);

    bool Enabled = false;
};

/// Lets the prompt bar show its buttons or not; ends in the frame it starts. An edition that uses the prompt bar
/// registers it for `SetPrompt`.
class SetPromptCommand : public commands::Command {
public:
    explicit SetPromptCommand(std::shared_ptr<SetPrompt> message) : message(std::move(message)) {}

protected:
    engine::Routine execute() override;

private:
    std::shared_ptr<SetPrompt> message;
};

/// A turn of the local player ("StartTurn"; wux.src.match.sequences.tambleCommands.StartTurnSequence): the prompt bar
/// leaves before anything of the turn plays. Without a prompt bar the children play unchanged.
class StartTurnSequence final : public boardview::ZindleSequence {
public:
    static void Describe(engine::Type<StartTurnSequence>& type);
    StartTurnSequence(std::optional<core::SequenceID> id, std::string name, std::vector<commands::CommandPtr> children)
        : ZindleSequence(id, std::move(name), std::move(children)) {}

protected:
    void build(boardview::SequenceBuilder& builder) override;
};

}  // namespace kvr::playmat
