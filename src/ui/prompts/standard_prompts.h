/*
 * Defines the ready-made prompts: dismissable ones, ones that take an answer, text entry, spinners
 * and full-screen menus. They all end through SetResolved(true), whether by an answer, a dismissal
 * or Stop, and those that take an answer store it before that call. Small interfaces mixed into
 * each class state what else it offers, such as data, template tags or yielding to another prompt,
 * and callers find these by a cast.
 */
#pragma once

#include <functional>
#include <optional>

#include "core/localization/localizable_text.h"
#include "ui/prompts/prompt.h"

namespace kvr::ui {

/// A description and a name, for whichever of the two texts is there.
data::DataCompositionPtr PromptDataOf(const core::LocalizableTextPtr& text, const core::LocalizableTextPtr& title);

class DismissablePrompt : public BasicPrompt, public IDismissablePrompt {
public:
    // Resolution is the only trace of a dismissal here, as this class has no result to set.
    void Dismiss() override { SetResolved(true); }
};

class FlavoredDismissablePrompt : public DismissablePrompt,
                                  public IFreshRidePrompt,
                                  public ITemplatePrompt,
                                  public IPromptWithData {
public:
    FlavoredDismissablePrompt(data::DataCompositionPtr data, Flavors tags)
        : data(std::move(data)), templateLookupTags(std::move(tags)) {}
    // Builds the data from the texts. Only this constructor falls back to the GenericPrompt
    // flavour; the other one needs its tags spelled out.
    FlavoredDismissablePrompt(const core::LocalizableTextPtr& text, const core::LocalizableTextPtr& title,
                              Flavors tags = {PromptFlavors::GenericPrompt})
        : FlavoredDismissablePrompt(PromptDataOf(text, title), std::move(tags)) {}

    data::DataCompositionPtr PromptData() const override { return data; }
    Flavors TemplateLookupTags() const override { return templateLookupTags; }

private:
    data::DataCompositionPtr data;
    Flavors templateLookupTags;
};

// The interface is a virtual base, so a class that also reaches it virtually by another path has
// one copy of it, and these overrides serve both paths.
template <class T>
class ResolvablePrompt : public BasicPrompt, public virtual IResolvablePrompt<T> {
public:
    T Result() const override { return result; }
    void Resolve(T answer) override {
        result = std::move(answer);
        SetResolved(true);
    }

private:
    // Until an answer comes this is the empty value of T, such as false or 0, which looks like a
    // real answer. Ask Resolved() before relying on Result().
    T result{};
};

/// The answer is not checked against the choices.
template <class T>
class ChoicePrompt : public ResolvablePrompt<T>, public IChoicePrompt<T> {
public:
    explicit ChoicePrompt(std::vector<T> choices) : choices(std::move(choices)) {}

    std::vector<T> ValidChoices() const override { return choices; }

private:
    std::vector<T> choices;
};

class ConfirmOrDenyPrompt : public ChoicePrompt<bool>, public ITemplatePrompt, public IPromptWithData {
public:
    // Without an argument the data stays null, so PromptData() can answer null. The constructor
    // for a message goes through PromptDataOf instead.
    explicit ConfirmOrDenyPrompt(data::DataCompositionPtr data = nullptr)
        : ChoicePrompt({false, true}), data(std::move(data)) {}
    explicit ConfirmOrDenyPrompt(const core::LocalizableTextPtr& message)
        : ConfirmOrDenyPrompt(PromptDataOf(message, nullptr)) {}

    /// A repeated flavour counts once.
    ConfirmOrDenyPrompt& WithFlavor(const std::string& flavor);
    data::DataCompositionPtr PromptData() const override { return data; }
    Flavors TemplateLookupTags() const override { return templateTags; }

private:
    data::DataCompositionPtr data;
    // Empty until WithFlavor is called; there is no default flavour as in
    // FlavoredDismissablePrompt.
    Flavors templateTags;
};

// A base of TextPrompt, so that these become fields of the prompt itself and its view reads them
// there directly.
struct TextPromptOptions {
    core::LocalizableTextPtr Message;
    core::LocalizableTextPtr SubmitLabel;
    core::LocalizableTextPtr PlaceholderInput;
    core::LocalizableTextPtr Title;
    /// Without one, any text but the empty one is valid.
    std::function<bool(const std::string&)> TextValidateFunc;
    std::optional<std::string> InitialInput;
};

class TextPrompt : public BasicPrompt, public IResolvablePrompt<std::string>, public TextPromptOptions {
public:
    bool IsTextValid(const std::string& text) const {
        // A validator replaces the check for emptiness and does not add to it: one that accepts ""
        // makes the empty text a valid answer.
        return TextValidateFunc ? TextValidateFunc(text) : !text.empty();
    }
    std::string Result() const override { return result.value_or(""); }
    /// Throws for a text that is not valid.
    void Resolve(std::string text) override;

protected:
    explicit TextPrompt(TextPromptOptions options) : TextPromptOptions(std::move(options)) {}

    // Optional so that an empty answer differs from none, a difference that Result() hides by
    // giving "" for both.
    std::optional<std::string> result;
};

class DismissableTextPrompt : public TextPrompt, public IDismissablePrompt {
public:
    DismissableTextPrompt(TextPromptOptions options, core::LocalizableTextPtr cancelLabel)
        : TextPrompt(std::move(options)), CancelLabel(std::move(cancelLabel)) {}

    void Dismiss() override { SetResolved(true); }
    // After Resolve("") with a validator that allows it, result holds "" and this is false. After
    // Dismiss() alone result is absent and this is true. While the prompt is open it is false.
    bool WasDismissed() const { return Resolved() && !result; }

    const core::LocalizableTextPtr CancelLabel;
};

/// The wait indicator. Only another spinner opens over it.
class Spinner : public BasicPrompt, public IPromptWithData, public IYieldablePrompt, public IFreshRidePrompt {
public:
    explicit Spinner(core::LocalizableTextPtr message = nullptr, core::LocalizableTextPtr title = nullptr)
        : ShownMessage(std::move(message)),
          ShownTitle(std::move(title)),
          data(PromptDataOf(ShownMessage, ShownTitle)) {}

    // The way to end a spinner: it is no IDismissablePrompt, so a DismissablePromptBehaviour
    // cannot close it.
    void Stop() { SetResolved(true); }
    data::DataCompositionPtr PromptData() const override { return data; }
    // The cast accepts subclasses too, so a FlavoredSpinner also counts.
    bool YieldsTo(const IPrompt& other) const override { return dynamic_cast<const Spinner*>(&other); }
    bool DismissOnYield() const override { return false; }

    const core::LocalizableTextPtr ShownMessage;
    const core::LocalizableTextPtr ShownTitle;

private:
    // Must stay declared after both texts. Members are initialised in the order of declaration,
    // and the constructor builds this from the two fields because its parameters have been moved
    // from by then.
    data::DataCompositionPtr data;
};

class FlavoredSpinner : public Spinner, public ITemplatePrompt {
public:
    explicit FlavoredSpinner(Flavors flavors, core::LocalizableTextPtr message = nullptr,
                             core::LocalizableTextPtr title = nullptr)
        : Spinner(std::move(message), std::move(title)), flavors(std::move(flavors)) {}

    Flavors TemplateLookupTags() const override { return flavors; }

private:
    Flavors flavors;
};

/// A full-screen menu. Any other prompt dismisses it, and another menu does not wait for it to close.
class TopLevelMenuPrompt : public DismissablePrompt, public IYieldablePrompt {
public:
    bool YieldsTo(const IPrompt& other) const override { return dynamic_cast<const TopLevelMenuPrompt*>(&other); }
    bool DismissOnYield() const override { return true; }

protected:
    // Protected, so a menu is always a subclass of its own.
    TopLevelMenuPrompt() = default;
};

}  // namespace kvr::ui
