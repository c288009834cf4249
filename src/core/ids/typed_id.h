#pragma once

#include <concepts>

#include "core/ids/guid.h"

namespace kvr::core {

/// A GUID whose class says what it identifies. The kind plays no part in equality, order or hash.
/// An id that may be absent is a `std::optional`, which sorts before every id.
class TypedID {
public:
    static void Describe(engine::Type<TypedID>& type);

    /// The all-zero id.
    TypedID() = default;
    explicit TypedID(const Guid& id) : id(id) {}
    /// Throws `FormatException` for a text that is no GUID.
    explicit TypedID(std::string_view id) : id(Guid::Parse(id)) {}

    const Guid& ToGuid() const { return id; }
    std::string ToString() const { return id.ToString(); }

    friend auto operator<=>(const TypedID&, const TypedID&) = default;

private:
    Guid id;
};

/// The base of each kind of id.
template <class Kind>
class IdKind : public TypedID {
public:
    static void Describe(engine::Type<Kind>& type) {
        type.template Base<TypedID>().AsText(CreateID, [](const Kind& id) { return id.ToString(); });
    }

    using TypedID::TypedID;

    static Kind CreateID(std::string_view guid) { return Kind(guid); }
    /// A random id.
    static Kind New() { return Kind(Guid::NewGuid()); }
    /// The all-zero id, which is not an absent one.
    static Kind Empty() { return Kind(); }
};

}  // namespace kvr::core

template <std::derived_from<kvr::core::TypedID> Id>
struct std::hash<Id> {
    std::size_t operator()(const Id& id) const { return std::hash<kvr::core::Guid>()(id.ToGuid()); }
};
