#pragma once

#include "engine/assets/asset.h"

namespace kvr::companion {

/// The character filter of the product's text fields; see `InputFieldBase::AddValidator`.
class PlonInputValidator final : public engine::Asset {
public:
    static void Describe(engine::Type<PlonInputValidator>& type);

    /// The character itself, or 0 to refuse it.
    char32_t Validate(const std::string& text, int position, char32_t typed) const;

    /// Without it, every character is accepted.
    engine::Ref<engine::TextAsset> validCharacters;
};

}  // namespace kvr::companion
