#pragma once

#include <string>
#include <vector>

#include "engine/canvas/graphics/rich_label.h"
#include "ui/dialogs/dialog_renderer.h"

namespace kvr::ui {

/// A question with a button for each answer; the untyped half of `MultiResultDialogOf`.
class MultiResultDialog : public DialogRenderer, public IInterstitial {
public:
    static void Describe(engine::Type<MultiResultDialog>& type);

    engine::Routine Show() override;
    void Event_Cancel();
    engine::Routine WaitUntilResolved();

    engine::Ref<engine::RichLabel> message;
    /// One for each answer, in order. They are copied only when `buttonParent` has no children yet.
    std::vector<engine::Ref<engine::SceneObject>> actionButtonTemplates;
    engine::Ref<engine::Transform> buttonParent;

protected:
    struct Answer {
        std::string label;
        std::function<void()> choose;
    };

    /// Throws at the first answer that has no button, once the buttons before it are made.
    void ask(std::string question, const std::vector<Answer>& answers);

    /// At each show.
    virtual void clearResult() = 0;
    virtual bool isDialogResolved() const = 0;

    bool wasCanceled = false;

private:
    void makeButtons(std::size_t count);
};

template <class T>
class MultiResultDialogOf : public MultiResultDialog {
public:
    struct ResultMapping {
        std::string LabelText;
        T Result;
    };

    MultiResultDialogOf& WithMessage(std::string question, const std::vector<ResultMapping>& mappings) {
        std::vector<Answer> answers;
        for (const ResultMapping& mapping : mappings) {
            answers.push_back({mapping.LabelText, [this, result = mapping.Result] { setResult(result); }});
        }
        ask(std::move(question), answers);
        return *this;
    }

    T Result{};

protected:
    void setResult(T result) {
        GoBack();
        Result = std::move(result);
    }
};

}  // namespace kvr::ui
