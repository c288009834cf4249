/*
 * Gives an attribute's text as a display name through a cache keyed by version: each read compares
 * the current version with the cached one and localizes again only when they differ.
 */
#include "data/composition/name_data.h"

namespace kvr::data {

NameData::NameData(ReadOnlyAttributeOf<core::LocalizableTextPtr> nameAttr) : nameAttr(std::move(nameAttr)) {
    // `this->` matters: the parameter of the same name has already been moved from.
    if (!this->nameAttr) throw engine::ArgumentNullException();
}

std::string NameData::UnlocalizedName() const {
    return Value() ? Value()->ID() : "";
}

void NameData::CacheName() const {
    // Reading this kind of version changes nothing.
    const std::uint64_t version = const_cast<NameData*>(this)->Version();
    if (cachedNameVersion == version) return;
    cachedDisplayName = Value() ? std::optional(Value()->DisplayText()) : std::nullopt;
    cachedNameVersion = version;
}

void NameData::ClearCache() {
    cachedDisplayName.reset();
    cachedNameVersion = 0;
}

DataComponentPtr NameData::Clone() const {
    // Filled first, so that the copy takes the localized text along.
    CacheName();
    return std::make_shared<NameData>(*this);
}

std::string NameData::ToString() const {
    return "NameData - Name: " + name().value_or("");
}

std::optional<std::string> NameData::name() const {
    CacheName();
    return cachedDisplayName;
}

}  // namespace kvr::data
