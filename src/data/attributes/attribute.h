#pragma once

#include <array>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/models/versioned_model.h"
#include "engine/base/value.h"
#include "engine/types/type_info.h"

namespace kvr::data {

/// The three values that an attribute keeps. None is derived from another; readers want `Value`.
enum class AttributeSlot { Value, OriginalValue, ModValue };
inline constexpr std::array AttributeSlots{AttributeSlot::Value, AttributeSlot::OriginalValue, AttributeSlot::ModValue};

template <class T>
class IAttributeOf;

/// One keyed value of a game object or an account, seen without its type. It counts every change at once, from 1.
class IAttribute : public virtual core::IVersionedModel {
public:
    /// The key.
    virtual int Name() const = 0;
    virtual const engine::TypeInfo& ValueType() const = 0;

    // Nothing for an absent value; otherwise what the optional holds, or the shared pointer in a box.
    engine::Value Value() const { return boxed(AttributeSlot::Value); }
    engine::Value OriginalValue() const { return boxed(AttributeSlot::OriginalValue); }
    engine::Value ModValue() const { return boxed(AttributeSlot::ModValue); }
    /// Empty for an absent value.
    virtual std::string ValueAsString() const = 0;
    /// A slot as an object of `ValueType`, for code that works from type descriptions.
    virtual const void* SlotAddress(AttributeSlot slot) const = 0;

    /// Null when the value type is not `T`.
    template <class T>
    const IAttributeOf<T>* TryAs() const {
        return static_cast<const IAttributeOf<T>*>(typedFace(typeid(T)));
    }

protected:
    virtual engine::Value boxed(AttributeSlot slot) const = 0;
    virtual const void* typedFace(const std::type_info& valueType) const = 0;
};

/// An attribute with its type, which can always be absent: a `std::optional` of a number, flag, text or id, or a
/// `std::shared_ptr` to anything else, which then compares by identity.
template <class T>
class IAttributeOf : public virtual IAttribute {
public:
    const T& Value() const { return get(AttributeSlot::Value); }
    const T& OriginalValue() const { return get(AttributeSlot::OriginalValue); }
    const T& ModValue() const { return get(AttributeSlot::ModValue); }

private:
    const T& get(AttributeSlot slot) const { return *static_cast<const T*>(SlotAddress(slot)); }
};

/// The settable face of an attribute, as sets hold it.
class IMutableAttribute : public virtual IAttribute {
public:
    /// Copies the three values. Throws `ArgumentException`, and changes nothing, for another key or type.
    virtual void Set(const IAttribute& other) = 0;
    /// Makes the three values absent.
    virtual void Clear() = 0;

protected:
    void requireSameKind(const IAttribute& other) const;
};

/// The reading interfaces have no way to write, so a pointer to one is the attribute's live read-only view.
using ReadOnlyAttribute = std::shared_ptr<IAttribute>;
template <class T>
using ReadOnlyAttributeOf = std::shared_ptr<IAttributeOf<T>>;
using MutableAttributePtr = std::shared_ptr<IMutableAttribute>;
using AttributeList = std::vector<ReadOnlyAttribute>;

[[noreturn]] void ThrowWrongAttributeType(const IAttribute& attribute, const std::type_info& wanted);

/// Throws `InvalidCastException` when the value type is not `T`.
template <class T, class Attribute>
ReadOnlyAttributeOf<T> AttributeCast(const std::shared_ptr<Attribute>& attribute) {
    const IAttributeOf<T>* typed = attribute->template TryAs<T>();
    if (!typed) ThrowWrongAttributeType(*attribute, typeid(T));
    return {attribute, const_cast<IAttributeOf<T>*>(typed)};
}

}  // namespace kvr::data
