#pragma once

#include <any>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/base/function_ref.h"
#include "engine/base/ref.h"

namespace kvr::engine {

struct TypeInfo;

/// Types name each other through these, so that a type may contain itself.
using TypeGetter = const TypeInfo& (*)();
using Upcast = void* (*)(void*);
/// Receives a value of a type that the caller knows from its `TypeInfo`.
using Use = FunctionRef<void(void*)>;

/// A described field, property or operation. The object passed in is of the class whose `TypeInfo` lists the member.
struct MemberInfo {
    /// Hands the member's value to `use`, which must not change it.
    void Read(const void* object, Use use) const;
    /// Lets `change` alter the value, then stores it. For an operation, `change` fills in the argument of the call.
    void Write(void* object, Use change) const;
    bool CanRead() const { return place || get; }
    bool CanWrite() const { return place || set; }

    std::string name;
    /// Null for an operation that takes no argument.
    TypeGetter type = nullptr;
    /// A shortcut sets other members, and is neither copied nor written out.
    bool isShortcut = false;

    std::vector<Upcast> pathToOwner;
    /// For a plain field: `place` leads from the owner to the object that holds the field, which lies `offset`
    /// bytes into it. A plain function and a number, since a described program has thousands of fields.
    Upcast place = nullptr;
    std::ptrdiff_t offset = 0;
    std::function<void(void*, Use)> get;
    std::function<void(void*, Use)> set;
};

/// An object and its run-time class.
struct Instance {
    void* object = nullptr;
    const TypeInfo* type = nullptr;
};

namespace TypeBuilding {
/// What `Type` fills in as it describes a class's own members.
std::vector<MemberInfo>& OwnFields(TypeInfo& type);
std::vector<MemberInfo>& OwnOperations(TypeInfo& type);
std::vector<MemberInfo>& OwnAfterRead(TypeInfo& type);
}  // namespace TypeBuilding

/// What is known of a type at run time. There is one for each type, made by `TypeOf`; compare them by address.
struct TypeInfo {
    enum class Kind {
        Bool,
        Integer,
        Float,
        Text,
        Enum,
        /// A `Value`.
        Dynamic,
        Optional,
        /// A vector, deque or set.
        List,
        Map,
        /// A pair, tuple or array; its items are its `fields`.
        Tuple,
        /// A `std::shared_ptr`, whose object may be of a derived class.
        Shared,
        /// A `Ref`.
        Reference,
        Event,
        /// Any other class, described or not.
        Record,
    };

    struct Base {
        const TypeInfo* type;
        Upcast upcast;
    };

    struct Enumerator {
        std::string name;
        std::int64_t value;
    };

    /// True for the type itself and for every declared base, at any depth.
    bool IsA(const TypeInfo& base) const;
    /// The `base` within an object of this class; null when it has none.
    void* CastTo(const TypeInfo& base, void* object) const;
    /// Record: the members with the inherited ones first. A class's table is made the first time that it is asked
    /// for, since most of the described classes are only ever named. Any thread.
    const std::vector<MemberInfo>& Fields() const;
    const std::vector<MemberInfo>& Operations() const;
    const MemberInfo* FindField(std::string_view fieldName) const;
    const MemberInfo* FindOperation(std::string_view operationName) const;
    const Enumerator* FindEnumerator(std::string_view enumeratorName) const;
    const Enumerator* FindEnumerator(std::int64_t value) const;

    /// The mark of this class or, failing that, of its nearest base that has one.
    template <class Mark>
    const Mark* FindMark() const {
        for (const std::any& mark : marks) {
            if (const auto* found = std::any_cast<Mark>(&mark)) return found;
        }
        return nullptr;
    }

    Kind kind = Kind::Record;
    const std::type_info* cppType = nullptr;
    /// "Door".
    std::string name;
    /// "kvr.core.Door".
    std::string fullName;

    /// Null for a type that is abstract or needs constructor arguments.
    std::shared_ptr<void> (*create)() = nullptr;
    /// Null for a type that cannot be copied.
    void (*assign)(void* to, const void* from) = nullptr;
    /// False when `from` holds another type. Null like `assign`.
    bool (*assignAny)(void* to, const std::any& from) = nullptr;
    std::any (*toAny)(const void*) = nullptr;

    /// Bool, Integer and Enum. Setting a number that does not fit throws `OverflowException`.
    std::int64_t (*getInteger)(const void*) = nullptr;
    void (*setInteger)(void*, std::int64_t) = nullptr;
    /// Enum, in declaration order.
    std::vector<Enumerator> enumerators;

    /// Optional, List, Map, Shared and Reference: the type of what is held.
    TypeGetter element = nullptr;
    /// Optional, List, Map and Shared.
    void (*clear)(void*) = nullptr;
    /// Optional and List. `append` lets `fill` set a default element, and adds that.
    void (*forEach)(const void*, Use use) = nullptr;
    void (*append)(void*, Use fill) = nullptr;
    /// Map.
    TypeGetter key = nullptr;
    void (*forEachEntry)(const void*, FunctionRef<void(void* key, void* value)> use) = nullptr;
    void (*insert)(void*, FunctionRef<void(void* key, void* value)> fill) = nullptr;
    /// Shared. `setShared` takes the address of the `element` within the object, as `CastTo` gives it.
    Instance (*getShared)(const void*) = nullptr;
    void (*setShared)(void*, std::shared_ptr<void>) = nullptr;
    /// Reference. `setReference` answers false, and clears the reference, for a target of another type.
    AnyRef (*getReference)(const void*) = nullptr;
    bool (*setReference)(void*, Tracked* target) = nullptr;

    /// Record: the declared bases, and the members that the class's own description adds to theirs. A class's own
    /// members and hooks are described the first time that any of them is asked for, since most described classes are
    /// only ever named, made or cast. Any thread.
    std::vector<Base> bases;
    const std::vector<MemberInfo>& OwnFields() const;
    const std::vector<MemberInfo>& OwnOperations() const;
    std::vector<std::any> marks;
    /// Run in order once the fields have been filled from data or from a copy: the bases' hooks, then the class's own.
    const std::vector<MemberInfo>& AfterRead() const;
    /// Record: describes the class's own members and hooks. Null for a type that has all it has from the start.
    void (*describeMembers)(TypeInfo&) = nullptr;
    /// Set for a record that has a form as one text.
    std::function<void(void*, std::string_view)> parse;
    std::function<std::string(const void*)> print;
    /// Set for a class derived from `Tracked`.
    Tracked* (*toTracked)(void*) = nullptr;
    /// For a component class, the per-frame handlers that it overrides.
    bool handlesFrame = false;
    bool handlesLateFrame = false;
    bool handlesPhysicsStep = false;
    /// Its late-frame handler runs after those of all classes without this mark.
    bool lateFrameLast = false;

private:
    friend std::vector<MemberInfo>& TypeBuilding::OwnFields(TypeInfo& type);
    friend std::vector<MemberInfo>& TypeBuilding::OwnOperations(TypeInfo& type);
    friend std::vector<MemberInfo>& TypeBuilding::OwnAfterRead(TypeInfo& type);

    struct Members {
        std::vector<MemberInfo> fields;
        std::vector<MemberInfo> operations;
    };

    void describeOwnMembers() const;
    /// Null for a class without bases, whose own members are all it has.
    const Members* withInherited() const;

    std::vector<MemberInfo> ownFields;
    std::vector<MemberInfo> ownOperations;
    std::vector<MemberInfo> afterRead;
    mutable std::once_flag ownMembersMade;
    mutable std::once_flag membersMade;
    mutable std::unique_ptr<const Members> members;
};

/// The description of a run-time class. One that has never been through `TypeOf` has only its names. Any thread.
const TypeInfo& TypeOf(const std::type_info& type);

/// An object of a polymorphic class as its most derived class.
template <class T>
Instance InstanceOf(const T& object) {
    return {const_cast<void*>(dynamic_cast<const void*>(&object)), &TypeOf(typeid(object))};
}

/// The tracked objects whose constructors this thread runs now through `create`, the innermost last.
const std::vector<const TypeInfo*>& TypesUnderConstruction();

/// The untyped half of `Type` and `TypeOf`.
namespace TypeBuilding {
/// Notes a tracked object's construction for `TypesUnderConstruction` while it lasts.
class Constructing {
public:
    explicit Constructing(const TypeInfo& type);
    ~Constructing();
    Constructing(const Constructing&) = delete;
    Constructing& operator=(const Constructing&) = delete;
};

const TypeInfo& Build(const std::type_info& type, void (*fill)(TypeInfo&));
void AddBase(TypeInfo& type, const TypeInfo& base, Upcast upcast);
void AddMember(std::vector<MemberInfo>& members, MemberInfo member);
/// The `place` of a field that the described class declares itself.
void* Itself(void* object);
/// A plain field, kept out of line: each class and field type would otherwise compile a copy of `AddMember`'s call.
void AddField(std::vector<MemberInfo>& members, const char* name, TypeGetter type, Upcast place, std::ptrdiff_t offset);
void Rename(TypeInfo& type, std::string_view fullName);
[[noreturn]] void ThrowOutOfRange(std::int64_t value);
}  // namespace TypeBuilding

}  // namespace kvr::engine
