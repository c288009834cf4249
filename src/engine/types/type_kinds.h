/*
 * Chooses a `Kind` for a C++ type at compile time and fills its `TypeInfo` with captureless
 * lambdas that work on untyped pointers. `TypeOf` hands `fill` to `Build`; `fill` sets up creation
 * and copying first, then picks the one filler that matches the type. Element and key types are
 * stored as getters and not looked up while filling. Classes with a description take the record
 * path, where their identity is described at once and their members later through
 * `describeMembers`.
 */
#pragma once

// How `TypeOf` sorts a C++ type into a kind and fills in its `TypeInfo`. Include "engine/types/type.h", not this.

#include "engine/maths/vector.h"

namespace kvr::engine {

void Describe(Type<Vector2>& type);
void Describe(Type<Vector2Int>& type);
void Describe(Type<Vector3>& type);
void Describe(Type<Vector4>& type);
/// Data gives a rotation as its three angles in degrees.
void Describe(Type<Quaternion>& type);

namespace TypeBuilding {

using Kind = TypeInfo::Kind;
using UseEntry = FunctionRef<void(void*, void*)>;

// Matches templates whose parameters are all types, so `std::array`, which has a number among
// them, cannot be asked for this way.
template <class T, template <class...> class Template>
inline constexpr bool isMadeFrom = false;
template <template <class...> class Template, class... Args>
inline constexpr bool isMadeFrom<Template<Args...>, Template> = true;

template <class T>
concept MapLike = requires(T map, typename T::key_type key, typename T::mapped_type value) {
    map.insert_or_assign(key, std::move(value));
};
template <class T>
concept Appendable = requires(T list, typename T::value_type item) { list.push_back(std::move(item)); };
// A vector does not qualify, since its `insert` needs a position, nor does a map, whose `insert`
// takes a pair and not a bare key.
template <class T>
concept SetLike = requires(T set, typename T::key_type item) { set.insert(std::move(item)); };
// Holds for a static member `Describe`, inherited ones included, or a free function. The free
// function must be declared before the compiler first asks this for `T`: the answer is expected to
// stay the same throughout the program, and a late declaration would let the type be sorted as
// something else.
template <class T>
concept SelfDescribing = requires { &T::Describe; } || requires(Type<T>& type) { Describe(type); };

// Nothing is checked here: the pointer must be the address of a `T` exactly, not of a base or
// derived part. It also drops `const`, so the lambdas that take a `const void*` have to refrain
// from writing themselves.
template <class T>
T& at(const void* object) {
    return *static_cast<T*>(const_cast<void*>(object));
}

template <class T>
void fillInteger(TypeInfo& info, Kind kind) {
    info.kind = kind;
    info.getInteger = [](const void* value) { return static_cast<std::int64_t>(at<T>(value)); };
    info.setInteger = [](void* value, std::int64_t number) {
        // Converting there and back reveals a number that does not fit: 300 becomes 44 in an 8-bit
        // unsigned type, and 2 becomes 1 in a `bool`. It misses -1 in a 64-bit unsigned type,
        // which comes back as -1, so negative numbers for unsigned types are tested separately.
        const bool negativeUnsigned = std::is_unsigned_v<T> && number < 0;
        if (negativeUnsigned || static_cast<std::int64_t>(static_cast<T>(number)) != number) ThrowOutOfRange(number);
        at<T>(value) = static_cast<T>(number);
    };
}

// An enum without described enumerators still reads and writes as a number; its `enumerators` list
// is just empty.
template <class T>
void fillEnum(TypeInfo& info) {
    fillInteger<T>(info, Kind::Enum);
    if constexpr (boost::describe::has_describe_enumerators<T>::value) {
        boost::mp11::mp_for_each<boost::describe::describe_enumerators<T>>(
            [&](auto entry) { info.enumerators.push_back({entry.name, static_cast<std::int64_t>(entry.value)}); });
    }
}

// Treats an optional as a list of at most one item, so code that walks or fills lists can handle
// both.
template <class T, class Item = typename T::value_type>
void fillOptional(TypeInfo& info) {
    info.kind = Kind::Optional;
    info.element = &TypeOf<Item>;
    info.clear = [](void* optional) { at<T>(optional).reset(); };
    // `emplace` discards a value already held, so after two appends only the second remains.
    info.append = [](void* optional, Use fill) { fill(&at<T>(optional).emplace()); };
    info.forEach = [](const void* optional, Use use) {
        if (at<T>(optional)) use(&*at<T>(optional));
    };
}

template <class T, class Item = typename T::value_type>
void fillList(TypeInfo& info) {
    info.kind = Kind::List;
    info.element = &TypeOf<Item>;
    info.clear = [](void* list) { at<T>(list).clear(); };
    // The items are passed without `const` to suit `Use`, but must not be changed: altering an
    // item inside a set would break its order or hashing.
    info.forEach = [](const void* list, Use use) {
        for (const Item& item : at<T>(list)) use(const_cast<Item*>(&item));
    };
    // The item is filled before it goes in, because a set places it by its value. For a vector or
    // deque the position means the back; for a set it is only a hint, and an item equal to one
    // already there is dropped. If `fill` throws, the list is unchanged.
    info.append = [](void* list, Use fill) {
        Item item{};
        fill(&item);
        at<T>(list).insert(at<T>(list).end(), std::move(item));
    };
}

template <class T, class Key = typename T::key_type, class Item = typename T::mapped_type>
void fillMap(TypeInfo& info) {
    info.kind = Kind::Map;
    info.key = &TypeOf<Key>;
    info.element = &TypeOf<Item>;
    info.clear = [](void* map) { at<T>(map).clear(); };
    info.forEachEntry = [](const void* map, UseEntry use) {
        for (auto& [key, item] : at<T>(map)) use(const_cast<Key*>(&key), &item);
    };
    // Key and item are both complete before the map is touched. A key that is already present has
    // its item replaced, so the last of several equal keys wins.
    info.insert = [](void* map, UseEntry fill) {
        Key key{};
        Item item{};
        fill(&key, &item);
        at<T>(map).insert_or_assign(key, std::move(item));
    };
}

// Names count from one: a pair gets "Item1" for index 0 and "Item2" for index 1. `place` leads
// straight to the item, so `offset` stays 0.
template <class T, std::size_t... Index>
void fillTuple(TypeInfo& info, std::index_sequence<Index...>) {
    info.kind = Kind::Tuple;
    (OwnFields(info).push_back({.name = "Item" + std::to_string(Index + 1),
                                .type = &TypeOf<std::tuple_element_t<Index, T>>,
                                .place = [](void* tuple) -> void* { return &std::get<Index>(at<T>(tuple)); }}),
     ...);
}

template <class T, class Item = std::remove_const_t<typename T::element_type>>
void fillShared(TypeInfo& info) {
    info.kind = Kind::Shared;
    info.element = &TypeOf<Item>;
    info.clear = [](void* pointer) { at<T>(pointer).reset(); };
    // A cast from `void` cannot adjust the address, so the pointer must already lead to the `Item`
    // part of the object. Ownership is shared with the pointer passed in.
    info.setShared = [](void* pointer, std::shared_ptr<void> item) {
        at<T>(pointer) = std::static_pointer_cast<Item>(std::move(item));
    };
    // A null pointer gives a null object with the declared type. The null test must precede
    // `typeid`, which throws for a dereferenced null pointer of a polymorphic class. A derived
    // object is reported with its own class and full address; a class without virtual functions
    // can only be reported as declared.
    info.getShared = [](const void* pointer) -> Instance {
        const Item* item = at<T>(pointer).get();
        const TypeInfo& declared = TypeOf<Item>();
        if constexpr (std::is_polymorphic_v<Item>) {
            if (item && typeid(*item) != typeid(Item)) return InstanceOf(*item);
        }
        return {const_cast<Item*>(item), &declared};
    };
}

// The second parameter only lets the compiler deduce `Target`; its value is null and is not used.
template <class Target>
void fillReference(TypeInfo& info, Ref<Target>*) {
    info.kind = Kind::Reference;
    info.element = &TypeOf<std::remove_const_t<Target>>;
    info.getReference = [](const void* reference) -> AnyRef { return at<Ref<Target>>(reference); };
    info.setReference = [](void* reference, Tracked* target) {
        // A fitting target is stored and answers true. A null target clears the reference and also
        // answers true, while a target of another class clears it and answers false.
        auto* typed = dynamic_cast<Target*>(target);
        at<Ref<Target>>(reference) = typed;
        return typed || !target;
    };
}

// Used only inside `decltype`, so it needs no body. It deduces which class a `Describe` function
// was written for.
template <class Described>
Described describedBy(void (*)(Type<Described>&));

/// Runs the class's description for one half of what it says: what it is, or its members.
template <class T>
void describe(TypeInfo& info, typename Type<T>::Part part) {
    Type<T> type(info, part);
    if constexpr (requires { T::Describe(type); }) {
        T::Describe(type);
    } else if constexpr (requires { describedBy(&T::Describe); }) {
        // Reached when `T` merely inherits `Describe`. If `B` has `Describe(Type<B>&)` and `D`
        // derives from it without its own, `&D::Describe` deduces `B`, which is then recorded as
        // the base of `D`.
        type.template Base<decltype(describedBy(&T::Describe))>();
    } else if constexpr (requires { Describe(type); }) {
        Describe(type);
    }
}

template <class T>
void fillRecord(TypeInfo& info) {
    describe<T>(info, Type<T>::Part::Identity);
    if constexpr (SelfDescribing<T>) {
        // The same description runs a second time here, for its other half, so a `Describe`
        // function should do nothing that may not be repeated.
        info.describeMembers = [](TypeInfo& described) { describe<T>(described, Type<T>::Part::Members); };
    }
    // The conversion to `Tracked*` happens on a typed pointer, so the address is adjusted when
    // `Tracked` is not at the start of the object.
    if constexpr (std::is_convertible_v<T*, Tracked*>) {
        info.toTracked = [](void* object) -> Tracked* { return &at<T>(object); };
    }
    if constexpr (requires { T::template NoteHandlers<T>(info); }) T::template NoteHandlers<T>(info);
}

/// Tracked objects have an identity, so they are copied field by field and never assigned as a whole.
template <class T>
void fillCopying(TypeInfo& info) {
    if constexpr (std::is_default_constructible_v<T> && std::is_base_of_v<Tracked, T>) {
        info.create = []() -> std::shared_ptr<void> {
            // This has to be a named variable: a temporary would be gone before `new T()` runs,
            // and the constructor would not find its type in `TypesUnderConstruction`.
            const Constructing underWay(TypeOf<T>());
            return std::shared_ptr<T>(new T());
        };
    } else if constexpr (std::is_default_constructible_v<T>) {
        // The `std::shared_ptr<void>` keeps the deleter made for `T`, so the right destructor runs
        // although the type is no longer visible.
        info.create = []() -> std::shared_ptr<void> { return std::shared_ptr<T>(new T()); };
    }
    if constexpr (!std::is_base_of_v<Tracked, T> && !std::is_abstract_v<T> && std::copyable<T>) {
        info.assign = [](void* to, const void* from) { at<T>(to) = at<const T>(from); };
        info.toAny = [](const void* from) { return std::any(at<const T>(from)); };
        info.assignAny = [](void* to, const std::any& from) {
            // `std::any_cast` wants the exact type and converts nothing: an `int` is refused for a
            // `float`, and the destination is left as it was.
            const T* value = std::any_cast<T>(&from);
            if (value) at<T>(to) = *value;
            return value != nullptr;
        };
    }
}

// The order of the tests matters. A description comes first, so a described class is a record even
// if it also looks like a container. `std::string` has `push_back` and would pass as a list of
// characters if `Text` were not tested before. Whatever matches nothing becomes a record without
// members.
template <class T>
void fill(TypeInfo& info) {
    fillCopying<T>(info);
    if constexpr (SelfDescribing<T>) {
        fillRecord<T>(info);
    } else if constexpr (std::is_integral_v<T>) {
        fillInteger<T>(info, std::same_as<T, bool> ? Kind::Bool : Kind::Integer);
    } else if constexpr (std::is_enum_v<T>) {
        fillEnum<T>(info);
    } else if constexpr (std::is_floating_point_v<T>) {
        info.kind = Kind::Float;
    } else if constexpr (std::same_as<T, std::string>) {
        info.kind = Kind::Text;
    } else if constexpr (std::same_as<T, Value>) {
        info.kind = Kind::Dynamic;
    } else if constexpr (std::is_base_of_v<EventBase, T>) {
        info.kind = Kind::Event;
    } else if constexpr (isMadeFrom<T, Ref>) {
        fillReference(info, static_cast<T*>(nullptr));
    } else if constexpr (isMadeFrom<T, std::optional>) {
        fillOptional<T>(info);
    } else if constexpr (isMadeFrom<T, std::shared_ptr>) {
        fillShared<T>(info);
    } else if constexpr (MapLike<T>) {
        fillMap<T>(info);
    } else if constexpr (Appendable<T> || SetLike<T>) {
        fillList<T>(info);
    } else if constexpr (requires { std::tuple_size<T>::value; }) {
        fillTuple<T>(info, std::make_index_sequence<std::tuple_size_v<T>>());
    } else {
        fillRecord<T>(info);
    }
}

}  // namespace TypeBuilding

/// The description of `T`, made on first use. Any thread.
template <class T>
const TypeInfo& TypeOf() {
    // The language runs this initialisation once and makes other threads wait for it. Entering it
    // again from within itself is undefined, which is why the fillers store `&TypeOf<Item>` and do
    // not call it.
    static const TypeInfo& info = TypeBuilding::Build(typeid(T), &TypeBuilding::fill<T>);
    return info;
}

// The types that nearly every class has fields of are compiled once.
extern template const TypeInfo& TypeOf<bool>();
extern template const TypeInfo& TypeOf<int>();
extern template const TypeInfo& TypeOf<float>();
extern template const TypeInfo& TypeOf<std::string>();
extern template const TypeInfo& TypeOf<std::optional<std::string>>();
extern template const TypeInfo& TypeOf<std::vector<std::string>>();
extern template const TypeInfo& TypeOf<Vector2>();
extern template const TypeInfo& TypeOf<Vector3>();
extern template const TypeInfo& TypeOf<Event<>>();

}  // namespace kvr::engine
