#pragma once

#include <set>

#include "data/composition/animation_signal_data.h"
#include "data/views/subscriber.h"
#include "engine/controls/input_field.h"
#include "ui/prompts/prompt_behaviour.h"
#include "ui/prompts/standard_prompts.h"

namespace kvr::ui {

class SpinnerPromptBehaviour final : public PromptBehaviourOf<Spinner> {
public:
    static void Describe(engine::Type<SpinnerPromptBehaviour>& type);

    /// Whether it has a title or a message.
    engine::Event<bool> onTextShown;

private:
    void initialize() override;
};

class TextPromptBehaviour final : public PromptBehaviourOf<TextPrompt> {
public:
    static void Describe(engine::Type<TextPromptBehaviour>& type);

    void Event_AttemptResolveWithEnteredText();

    engine::Ref<engine::InputFieldBase> textInputField;
    engine::Event<bool> onEnteredTextValidityChange;

private:
    void initialize() override;
    void reportValidity(const std::string& text) { onEnteredTextValidityChange.Raise(Prompt().IsTextValid(text)); }
};

/// Passes its data's flags and triggers to the animator on its object.
class AnimationSignalReceiver final : public data::VersionedSubscriber<data::AnimationSignalData> {
private:
    void dirtyUpdate() override;

    std::set<std::string> currentBools;
};

/// Gives the back key to the frontmost prompt only; equals all get it.
class PromptHardwareBackEvents final : public engine::Component {
public:
    static void Describe(engine::Type<PromptHardwareBackEvents>& type);

    void OnFrame() override;

    /// A frame after the key.
    engine::Event<> onHardwareBack;

private:
    int order() const;
    engine::Routine contend();
};

}  // namespace kvr::ui
