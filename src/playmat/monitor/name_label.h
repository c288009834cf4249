#pragma once

#include <memory>
#include <string>

#include "core/localization/localizable_text.h"
#include "data/entities/entity_component.h"
#include "data/updates/managed_data_component.h"
#include "data/updates/managed_data_provider.h"
#include "engine/canvas/graphics/rich_label.h"

namespace kvr::playmat {

/// The name of an entity, as its `Name` attribute gives it; a change is announced only when the name differs.
class NameDataComponent : public data::ManagedEntityDataComponent<data::EntityComponent> {
public:
    explicit NameDataComponent(engine::Ref<data::EntityComponent> entity)
        : ManagedEntityDataComponent(std::move(entity)) {}

    void DirtyUpdate() override;
    data::DataComponentPtr Clone() const override { return std::make_shared<NameDataComponent>(*this); }

    const core::LocalizableTextPtr& Name() const { return name; }

private:
    core::LocalizableTextPtr name = core::LocalizableText::Empty();
};

/// Shows the name of its composition's entity.
class NameDataRenderer : public data::ManagedDataObserverOf<NameDataComponent> {
public:
    static void Describe(engine::Type<NameDataRenderer>& type);

    engine::Ref<engine::RichLabel> text;
    bool filterText = true;

protected:
    void dirtyUpdate() override;
    virtual std::string ConstructDisplayName();

    std::string displayName;
};

}  // namespace kvr::playmat
