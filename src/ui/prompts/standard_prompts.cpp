/*
 * Holds the standard prompts' longer functions: building their data, collecting flavours and
 * accepting a text.
 */
#include "ui/prompts/standard_prompts.h"

#include <algorithm>

#include "data/composition/lookups.h"
#include "engine/base/type_names.h"

namespace kvr::ui {

data::DataCompositionPtr PromptDataOf(const core::LocalizableTextPtr& text, const core::LocalizableTextPtr& title) {
    // With neither text the composition is empty.
    const auto composition = data::DataComposition::Create();
    if (text) composition->Add(std::make_shared<data::BasicDescription>(text->DisplayText()));
    if (title) composition->Add(std::make_shared<data::BasicName>(title->DisplayText()));
    return composition;
}

ConfirmOrDenyPrompt& ConfirmOrDenyPrompt::WithFlavor(const std::string& flavor) {
    if (std::ranges::count(templateTags, flavor) == 0) templateTags.push_back(flavor);
    return *this;
}

void TextPrompt::Resolve(std::string text) {
    // Checked before anything is stored, so a refused text leaves the prompt unresolved and its
    // result as it was.
    if (!IsTextValid(text)) {
        throw engine::InvalidOperationException("Text '" + text + "' failed validation! Cannot resolve " +
                                                engine::DottedNameOf(typeid(*this)));
    }
    // Stored first, so that the answer is there once the prompt counts as resolved.
    result = std::move(text);
    SetResolved(true);
}

}  // namespace kvr::ui
