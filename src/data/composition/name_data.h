#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "data/attributes/attribute.h"
#include "data/composition/lookups.h"

namespace kvr::data {

/// The name that an attribute holds. It is localized once for each version, until `ClearCache`.
class NameData : public NameLookup {
public:
    /// Throws `ArgumentNullException` for none.
    explicit NameData(ReadOnlyAttributeOf<core::LocalizableTextPtr> nameAttr);

    const core::LocalizableTextPtr& Value() const { return nameAttr->Value(); }
    /// The text's key; empty when there is no text.
    std::string UnlocalizedName() const;

    void CacheName() const;
    void ClearCache();

    std::uint64_t Version() override { return NameLookup::Version() + nameAttr->Version(); }
    DataComponentPtr Clone() const override;
    std::string ToString() const override;

protected:
    std::optional<std::string> name() const override;

    const ReadOnlyAttributeOf<core::LocalizableTextPtr> nameAttr;

private:
    mutable std::optional<std::string> cachedDisplayName;
    /// 0 while nothing is cached.
    mutable std::uint64_t cachedNameVersion = 0;
};

}  // namespace kvr::data
