#pragma once

#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/attributes/has_attributes.h"
#include "engine/base/ordered_map.h"

namespace kvr::data {

/// The value types whose look-up by definition on a concrete set goes through the key, and so needs the key in the
/// registry or already in the set.
template <class T>
concept KeyedAttributeType = std::same_as<T, std::optional<int>> || std::same_as<T, std::optional<float>> ||
                             std::same_as<T, std::optional<std::string>> || std::same_as<T, SharedList<std::string>> ||
                             std::same_as<T, core::LocalizableTextPtr> || std::same_as<T, std::optional<bool>>;

/// The reading half of a `MutableAttributes`. It is a handle: every copy shows the same live set and keeps it alive.
class ReadOnlyAttributes : public virtual IHasAttributes {
public:
    ReadOnlyAttributes() = default;
    /// Over copies of the attributes whose keys the registry knows; null entries are passed over.
    explicit ReadOnlyAttributes(const AttributeList& attributes);
    ReadOnlyAttributes(const ReadOnlyAttributes&) = default;
    ReadOnlyAttributes& operator=(const ReadOnlyAttributes&) = default;

    using IHasAttributes::GetAttribute;
    /// For the six plain kinds of value, a key that neither the set nor the registry knows throws
    /// `InvalidCastException`; any other kind is made from the definition. Through `IHasAttributes` every kind is.
    template <class T>
    ReadOnlyAttributeOf<T> GetAttribute(const AttributeDefinition<T>& definition) const {
        if constexpr (KeyedAttributeType<T>) {
            return AttributeCast<T>(attributeByKey(definition.Key()));
        } else {
            return IHasAttributes::GetAttribute(definition);
        }
    }

    /// True whatever its values, and even when a mere look-up made it.
    bool HasAttribute(int key) const { return data->contains(key); }
    AttributeList Attributes() const override;

protected:
    using Map = engine::OrderedMap<int, MutableAttributePtr>;

    ReadOnlyAttribute attributeByKey(int key) const override;
    ReadOnlyAttribute attributeByDefinition(const IAttributeDefinition& definition) const override;
    /// Null for a key that neither the set nor the registry knows.
    MutableAttributePtr findOrMake(int key) const;
    const MutableAttributePtr& findOrMake(const IAttributeDefinition& definition) const;
    void copyIn(const IAttribute& attribute) const;
    /// These very attributes, in this order, as `Attributes` would list them.
    bool holdsExactly(const AttributeList& attributes) const;

    static constexpr std::size_t FirstCapacity = 4;

    std::shared_ptr<Map> data = std::make_shared<Map>();
};

/// The working set of a live object. Keys never leave it, and a key's attribute is never replaced, so whoever keeps
/// one sees every later change. The set has no version of its own.
class MutableAttributes : public ReadOnlyAttributes {
public:
    MutableAttributes() = default;
    /// Copies the attributes whose keys the registry knows; null entries are passed over.
    explicit MutableAttributes(const AttributeList& attributes) : ReadOnlyAttributes(attributes) {}
    /// Takes these very attributes. Throws `ArgumentException` when a key comes twice.
    static MutableAttributes Adopt(const std::vector<MutableAttributePtr>& attributes);

    /// A copy is a set of its own, with the keys that the registry knows.
    MutableAttributes(const MutableAttributes& other) : MutableAttributes(other.Attributes()) {}
    MutableAttributes(MutableAttributes&& other) noexcept { data.swap(other.data); }
    /// Becomes another set; views and attributes that were handed out stay with the old one.
    MutableAttributes& operator=(MutableAttributes other) noexcept;
    MutableAttributes Clone() const { return *this; }
    ReadOnlyAttributes AsReadOnly() const { return *this; }

    using ReadOnlyAttributes::GetAttribute;
    /// The writable attribute, found as the reading form finds it.
    template <class T>
    std::shared_ptr<MutableAttribute<T>> GetAttribute(const AttributeDefinition<T>& definition) {
        return std::static_pointer_cast<MutableAttribute<T>>(std::as_const(*this).GetAttribute(definition));
    }

    /// Copies the three values into the attribute of that key. A key that neither the set nor the registry knows is
    /// ignored by the first form, and throws `InvalidCastException` in the second.
    virtual void SetAttribute(const IAttribute& attribute);
    void SetAttributeOrThrow(const IAttribute& attribute);

    /// Sets the attributes whose keys the registry knows.
    void UpdateWith(const AttributeList& other);
    void UpdateWith(const IHasAttributes& other) { UpdateWith(other.Attributes()); }
    /// The same after clearing the values. Given this set or a view of it, nothing changes.
    void ReplaceWith(const AttributeList& other);
    void ReplaceWith(const IHasAttributes& other) { ReplaceWith(other.Attributes()); }

    // These make values absent; the keys stay.
    void ClearAttribute(int attributeName);
    void ClearAttribute(const IAttributeDefinition& definition) { ClearAttribute(definition.Key()); }
    virtual void Clear();
};

}  // namespace kvr::data
