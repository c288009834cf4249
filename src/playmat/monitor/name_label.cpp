/*
 * Carries an entity's name from its attribute to a label: the data component takes the value over
 * when it differs, and the renderer writes its display text.
 */
#include "playmat/monitor/name_label.h"

#include "data/attributes/core_attributes.h"

namespace kvr::playmat {

using namespace engine;

void NameDataComponent::DirtyUpdate() {
    if (!data) return;
    core::LocalizableTextPtr value = data->GetAttribute(data::CoreAttributes::Name)->Value();
    // A missing value becomes the empty text, so the comparison below can dereference `value`
    // without a check of its own.
    if (!value) value = core::LocalizableText::Empty();
    // The same text under another pointer is no change.
    if (name && value->DisplayText() == name->DisplayText() && value->ID() == name->ID()) return;
    SetProperty(name, std::move(value));
}

void NameDataRenderer::Describe(Type<NameDataRenderer>& type) {
    type.Base<Component>().Field("text", &NameDataRenderer::text).Field("filterText", &NameDataRenderer::filterText);
}

void NameDataRenderer::dirtyUpdate() {
    if (text) text->SetText(ConstructDisplayName());
}

std::string NameDataRenderer::ConstructDisplayName() {
    displayName = Model()->Name() ? Model()->Name()->DisplayText() : "";
    return displayName;
}

}  // namespace kvr::playmat
