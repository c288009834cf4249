/*
 * Builds the text dumps of the name, description and picture facets, and changes the two basic
 * ones. The setters mark the component dirty without comparing, even when the value is the same.
 */
#include "data/composition/lookups.h"

#include "core/text/format.h"

namespace kvr::data {

std::string NameLookup::ToString() const {
    return core::Format("{0} - '{1}'", DataComponent::ToString(), name());
}

std::string DescriptionLookup::ToString() const {
    return core::Format("{0}: {1} ({2})", DataComponent::ToString(), description(), descriptionKey());
}

std::string ImageLookup::ToString() const {
    return core::Format("{0} - {1}", DataComponent::ToString(), imageName());
}

void BasicName::SetName(std::optional<std::string> value) {
    basicName = std::move(value);
    markDirty();
}

void BasicDescription::SetDescription(core::LocalizableTextPtr text) {
    descriptionText = std::move(text);
    // A null text falls back to this string: after a plain "A", `SetDescription(nullptr)` has to
    // give "", not "A".
    overrideDescription.clear();
    markDirty();
}

void BasicDescription::SetDescriptionWithoutLocalization(std::string text) {
    // Dropped because a text that is present wins over the plain string.
    descriptionText = nullptr;
    overrideDescription = std::move(text);
    markDirty();
}

std::string BasicDescription::description() const {
    return descriptionText ? descriptionText->DisplayText() : overrideDescription;
}

std::string BasicDescription::descriptionKey() const {
    return descriptionText ? descriptionText->ID() : "";
}

}  // namespace kvr::data
