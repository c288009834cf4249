#pragma once

#include <bit>
#include <boost/describe/enum.hpp>
#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>
#include <concepts>
#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/base/event.h"
#include "engine/base/value.h"
#include "engine/types/type_info.h"

namespace kvr::engine {

template <class T>
const TypeInfo& TypeOf();

/// What a class says of itself, once, for scene data, template copies, event wiring, animation, JSON and messages:
///
///     void Door::Describe(Type<Door>& type) {
///         type.Base<Component>()
///             .Field("closed", &Door::closed)
///             .Property("locked", &Door::Locked, &Door::SetLocked)
///             .Operation("Event_Open", &Door::Event_Open);
///     }
///
/// A class that adds nothing needs no `Describe`: it counts as derived from the class whose `Describe` it inherits.
/// A type that cannot have members is described by a free `Describe` in this namespace, and an enumeration by
/// `BOOST_DESCRIBE_ENUM`.
///
/// A description runs twice, each time for one part of what it says: first for what the class is (its bases, name,
/// marks and text form), and again for its members and hooks, the first time that any of them is asked for. So it
/// only says what the class is, and does nothing else.
template <class T>
class Type {
public:
    enum class Part { Identity, Members };

    Type(TypeInfo& info, Part part) : info(info), part(part) {}

    /// Once for each base class or interface that data or messages need to know of; it comes first.
    template <class B>
    Type& Base() {
        if (part != Part::Identity) return *this;
        TypeBuilding::AddBase(info, TypeOf<B>(), [](void* object) -> void* { return static_cast<B*>(self(object)); });
        return *this;
    }

    /// The dotted name that messages print. Its last word is the name in scene data and on the wire.
    Type& Named(std::string_view fullName) {
        if (part == Part::Identity) TypeBuilding::Rename(info, fullName);
        return *this;
    }

    template <class F, class Owner>
    Type& Field(const char* name, F Owner::* field) {
        // A pointer to a data member is its offset within the class that declares it (the C++ ABI of this
        // platform), so a field is that class within the object and a number, not a function of its own.
        static_assert(sizeof(field) == sizeof(std::ptrdiff_t));
        if (part != Part::Members) return *this;
        Upcast toOwner = &TypeBuilding::Itself;
        if constexpr (!std::is_same_v<Owner, T>) {
            toOwner = [](void* object) -> void* { return static_cast<Owner*>(self(object)); };
        }
        TypeBuilding::AddField(TypeBuilding::OwnFields(info), name, &TypeOf<F>, toOwner,
                               std::bit_cast<std::ptrdiff_t>(field));
        return *this;
    }

    /// A field with logic. Each accessor is a member function, or a function that takes the object first;
    /// the setter may be `nullptr`.
    template <class Get, class Set>
    Type& Property(const char* name, Get get, Set set) {
        if (part == Part::Members) TypeBuilding::AddMember(TypeBuilding::OwnFields(info), property(name, get, set));
        return *this;
    }

    /// A property that is only another way to set other fields, and so is neither copied nor written out.
    template <class Get, class Set>
    Type& Shortcut(const char* name, Get get, Set set) {
        if (part != Part::Members) return *this;
        MemberInfo member = property(name, get, set);
        member.isShortcut = true;
        TypeBuilding::AddMember(TypeBuilding::OwnFields(info), std::move(member));
        return *this;
    }

    /// Lets controls and animation events call a member function that takes one argument or none.
    template <class Result, class Owner, class... Parameter>
        requires(sizeof...(Parameter) <= 1)
    Type& Operation(const char* name, Result (Owner::*method)(Parameter...)) {
        if (part == Part::Members) {
            TypeBuilding::AddMember(TypeBuilding::OwnOperations(info),
                                    operation<std::remove_cvref_t<Parameter>...>(name, method));
        }
        return *this;
    }

    template <class Result, class Owner, class... Parameter>
        requires(sizeof...(Parameter) <= 1)
    Type& Operation(const char* name, Result (Owner::*method)(Parameter...) const) {
        if (part == Part::Members) {
            TypeBuilding::AddMember(TypeBuilding::OwnOperations(info),
                                    operation<std::remove_cvref_t<Parameter>...>(name, method));
        }
        return *this;
    }

    /// Called once the fields have been filled from data or from a copy; for a component, before `OnCreate`.
    template <class Owner>
    Type& AfterRead(void (Owner::*hook)()) {
        if (part == Part::Members) TypeBuilding::OwnAfterRead(info).push_back(operation<>("", hook));
        return *this;
    }

    /// Attaches any value to the class and to those derived from it; see `TypeInfo::FindMark`.
    Type& Mark(std::any mark) {
        if (part == Part::Identity) info.marks.insert(info.marks.begin(), std::move(mark));
        return *this;
    }

    /// Lets data give the value as one text. With `print`, it is also written that way.
    Type& AsText(T (*parse)(std::string_view), std::string (*print)(const T&) = nullptr) {
        if (part != Part::Identity) return *this;
        info.parse = [parse](void* object, std::string_view text) { *self(object) = parse(text); };
        if (print) info.print = [print](const void* object) { return print(*static_cast<const T*>(object)); };
        return *this;
    }

private:
    static T* self(void* object) { return static_cast<T*>(object); }

    template <class Get, class Set>
    static MemberInfo property(const char* name, Get get, Set set) {
        using V = std::remove_cvref_t<std::invoke_result_t<Get, T&>>;
        MemberInfo member{.name = name, .type = &TypeOf<V>, .get = [get](void* object, Use use) {
                              const V& value = std::invoke(get, *self(object));
                              use(const_cast<V*>(&value));
                          }};
        if constexpr (!std::is_null_pointer_v<Set>) {
            member.set = [get, set](void* object, Use change) {
                V value = std::invoke(get, *self(object));
                change(&value);
                std::invoke(set, *self(object), std::move(value));
            };
        }
        return member;
    }

    template <class... Parameter, class Method>
    static MemberInfo operation(const char* name, Method method) {
        MemberInfo member{.name = name, .set = [method](void* object, [[maybe_unused]] Use fill) {
                              (void)(self(object)->*method)(filled<Parameter>(fill)...);
                          }};
        ((member.type = &TypeOf<Parameter>), ...);
        return member;
    }

    template <class V>
    static V filled(Use fill) {
        V value{};
        fill(&value);
        return value;
    }

    TypeInfo& info;
    Part part;
};

}  // namespace kvr::engine

#include "engine/types/type_kinds.h"
