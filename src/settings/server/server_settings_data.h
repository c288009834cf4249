#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "core/models/versioned_model.h"
#include "data/attributes/attribute.h"
#include "data/composition/data_composition.h"
#include "settings/server/save_request.h"

namespace kvr::settings {

/// The part of an account that reads its settings from the attribute in which the server sends them.
class ServerSettingsData final : public data::DataComponent, public virtual core::IVersionedModel {
public:
    using Attribute = data::ReadOnlyAttributeOf<std::shared_ptr<AccountSettingsMap>>;

    explicit ServerSettingsData(Attribute attribute);

    std::optional<int> TryGetValue(int key) const;
    /// Empty when the attribute holds no map.
    AccountSettingsMap GetAll() const;

    std::uint64_t Version() override { return attribute->Version(); }
    data::DataComponentPtr Clone() const override { return std::make_shared<ServerSettingsData>(attribute); }

private:
    Attribute attribute;
};

}  // namespace kvr::settings
