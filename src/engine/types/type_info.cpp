/*
 * Keeps the type descriptions in one store for the process and answers questions about bases,
 * fields, operations and hooks. A description is built in two steps: Build stores what the type
 * is, and its members are added on first request, then joined with those of its bases into a
 * second list. Inherited members carry the chain of upcasts that leads from the object to the
 * class that declares them. A mutex guards the store, and once-flags guard the late steps, so
 * threads can ask for the same type at once.
 */
#include "engine/types/type_info.h"

#include <fmt/core.h>

#include <algorithm>
#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "engine/base/exceptions.h"
#include "engine/base/type_names.h"

namespace kvr::engine {
namespace {

/// Descriptions never change once made, so they are kept for the whole process rather than for one engine.
struct Descriptions {
    std::mutex mutex;
    // Points into the list below, whose entries are allocated one by one and so keep their
    // addresses as it grows.
    std::unordered_map<std::type_index, const TypeInfo*> byType;
    std::vector<std::unique_ptr<TypeInfo>> all;

    // The caller must hold the mutex. A second description of the same type takes over the entry
    // in the map, while the earlier one stays in the list, so references to it remain valid.
    const TypeInfo& Keep(std::unique_ptr<TypeInfo> info) {
        all.push_back(std::move(info));
        return *(byType[*all.back()->cppType] = all.back().get());
    }
};

/// Each thread constructs objects of its own, so each has its own list.
std::vector<const TypeInfo*>& constructions() {
    thread_local std::vector<const TypeInfo*> underWay;
    return underWay;
}

Descriptions& descriptions() {
    // Never deleted, so descriptions can still be used by destructors that run while the process
    // exits.
    static Descriptions& only = *new Descriptions;
    return only;
}

std::unique_ptr<TypeInfo> named(const std::type_info& type) {
    auto info = std::make_unique<TypeInfo>();
    info->cppType = &type;
    info->name = SimpleNameOf(type);
    info->fullName = DottedNameOf(type);
    return info;
}

// Applies the upcasts from the object's own class towards the owner. For a field of A in a C that
// derives from B, which derives from A, the path is C to B, then B to A.
void* ownerOf(const MemberInfo& member, void* object) {
    for (Upcast upcast : member.pathToOwner) object = upcast(object);
    return object;
}

const auto* findIn(const auto& items, const auto& wanted, auto projection) {
    const auto found = std::ranges::find(items, wanted, projection);
    return found == items.end() ? nullptr : &*found;
}

// The new step goes in front because it has to be applied first. The member is taken by value, so
// the base's own list is not changed.
MemberInfo inherited(MemberInfo member, Upcast upcast) {
    member.pathToOwner.insert(member.pathToOwner.begin(), upcast);
    return member;
}

}  // namespace

// A field with a place is an address plus an offset, and the callback gets the live member even
// though the object is const, so it must not write through it. Otherwise the getter supplies a
// value that may last only for the callback.
void MemberInfo::Read(const void* object, Use use) const {
    void* owner = ownerOf(*this, const_cast<void*>(object));
    if (place) return use(static_cast<char*>(place(owner)) + offset);
    if (!get) throw NotSupportedException(fmt::format("\"{}\" cannot be read.", name));
    get(owner, use);
}

// A plain field is changed in place. A property goes through its setter function, which works on a
// copy and hands that over.
void MemberInfo::Write(void* object, Use change) const {
    void* owner = ownerOf(*this, object);
    if (place) return change(static_cast<char*>(place(owner)) + offset);
    if (!set) throw NotSupportedException(fmt::format("\"{}\" cannot be set.", name));
    set(owner, change);
}

bool TypeInfo::IsA(const TypeInfo& base) const {
    return this == &base || std::ranges::any_of(bases, [&](const Base& own) { return own.type->IsA(base); });
}

// Searches the bases depth first and returns the first match. Each step applies its own upcast,
// since the address of a base can differ from that of the object. Null means that the class is not
// a base, so the object itself must not be null.
void* TypeInfo::CastTo(const TypeInfo& base, void* object) const {
    if (this == &base) return object;
    for (const Base& own : bases) {
        if (void* found = own.type->CastTo(base, own.upcast(object))) return found;
    }
    return nullptr;
}

const MemberInfo* TypeInfo::FindField(std::string_view fieldName) const {
    return findIn(Fields(), fieldName, &MemberInfo::name);
}

const MemberInfo* TypeInfo::FindOperation(std::string_view operationName) const {
    return findIn(Operations(), operationName, &MemberInfo::name);
}

const std::vector<MemberInfo>& TypeInfo::Fields() const {
    const Members* all = withInherited();
    return all ? all->fields : OwnFields();
}

const std::vector<MemberInfo>& TypeInfo::Operations() const {
    const Members* all = withInherited();
    return all ? all->operations : OwnOperations();
}

const std::vector<MemberInfo>& TypeInfo::OwnFields() const {
    describeOwnMembers();
    return ownFields;
}

const std::vector<MemberInfo>& TypeInfo::OwnOperations() const {
    describeOwnMembers();
    return ownOperations;
}

const std::vector<MemberInfo>& TypeInfo::AfterRead() const {
    describeOwnMembers();
    return afterRead;
}

void TypeInfo::describeOwnMembers() const {
    // Without a member step the lists are already final as Build left them.
    if (!describeMembers) return;
    std::call_once(ownMembersMade, [this] {
        // Nobody reads these lists before the flag is passed, so they are filled in place.
        auto& type = const_cast<TypeInfo&>(*this);
        // Hooks of the bases go in before the class's own, so a base is finished first. They are
        // appended directly because they all have an empty name, and AddMember would let each
        // replace the one before.
        for (const Base& base : bases) {
            for (const MemberInfo& hook : base.type->AfterRead())
                type.afterRead.push_back(inherited(hook, base.upcast));
        }
        describeMembers(type);
        // A class's lists are complete once it is described, and there are over a thousand classes.
        for (auto* list : {&type.ownFields, &type.ownOperations, &type.afterRead}) list->shrink_to_fit();
    });
}

// Gives null for a class without bases, whose own lists are already the full ones, so no second
// copy is kept. Otherwise the joined lists are made once and never change, which keeps pointers
// from FindField valid.
const TypeInfo::Members* TypeInfo::withInherited() const {
    if (bases.empty()) return nullptr;
    std::call_once(membersMade, [this] {
        Members all;
        for (const Base& base : bases) {
            for (const MemberInfo& field : base.type->Fields()) {
                TypeBuilding::AddMember(all.fields, inherited(field, base.upcast));
            }
            for (const MemberInfo& operation : base.type->Operations()) {
                TypeBuilding::AddMember(all.operations, inherited(operation, base.upcast));
            }
        }
        // Own members come last so that they replace inherited ones of the same name. With a and b
        // in the base and b and c here, the result is a, the new b, then c.
        for (const MemberInfo& field : OwnFields()) TypeBuilding::AddMember(all.fields, field);
        for (const MemberInfo& operation : OwnOperations()) TypeBuilding::AddMember(all.operations, operation);
        all.fields.shrink_to_fit();
        all.operations.shrink_to_fit();
        members = std::make_unique<const Members>(std::move(all));
    });
    return members.get();
}

const TypeInfo::Enumerator* TypeInfo::FindEnumerator(std::string_view enumeratorName) const {
    return findIn(enumerators, enumeratorName, &Enumerator::name);
}

const TypeInfo::Enumerator* TypeInfo::FindEnumerator(std::int64_t value) const {
    return findIn(enumerators, value, &Enumerator::value);
}

// A type that has not been described gets an entry with only its names, so callers always receive
// a description.
const TypeInfo& TypeOf(const std::type_info& type) {
    Descriptions& known = descriptions();
    std::scoped_lock lock(known.mutex);
    const auto found = known.byType.find(type);
    return found != known.byType.end() ? *found->second : known.Keep(named(type));
}

namespace TypeBuilding {

const TypeInfo& Build(const std::type_info& type, void (*fill)(TypeInfo&)) {
    auto info = named(type);
    // Runs before the lock is taken, because filling can ask for the descriptions of other types,
    // and a thread cannot lock this mutex twice.
    fill(*info);
    // A tuple's items, and a class's bases and marks, are complete once it is described; there are over a thousand.
    for (auto* members : {&OwnFields(*info), &OwnOperations(*info)}) members->shrink_to_fit();
    info->bases.shrink_to_fit();
    info->marks.shrink_to_fit();
    std::scoped_lock lock(descriptions().mutex);
    return descriptions().Keep(std::move(info));
}

std::vector<MemberInfo>& OwnFields(TypeInfo& type) {
    return type.ownFields;
}

std::vector<MemberInfo>& OwnOperations(TypeInfo& type) {
    return type.ownOperations;
}

std::vector<MemberInfo>& OwnAfterRead(TypeInfo& type) {
    return type.afterRead;
}

void AddBase(TypeInfo& type, const TypeInfo& base, Upcast upcast) {
    // The base's members and hooks join the class's once they are first asked for.
    type.bases.push_back({&base, upcast});
    // Marks are copied right away, unlike members, so the base must have its own by now.
    type.marks.insert(type.marks.end(), base.marks.begin(), base.marks.end());
}

// A member with a known name takes the place of the earlier one instead of going to the end, which
// keeps the positions that list data relies on.
void AddMember(std::vector<MemberInfo>& members, MemberInfo member) {
    const auto hidden = std::ranges::find(members, member.name, &MemberInfo::name);
    if (hidden == members.end()) {
        members.push_back(std::move(member));
    } else {
        *hidden = std::move(member);
    }
}

// Serves fields declared by the described class itself. MemberInfo tells fields from properties by
// whether a place is set, so it cannot be left null.
void* Itself(void* object) {
    return object;
}

void AddField(std::vector<MemberInfo>& members, const char* name, TypeGetter type, Upcast place,
              std::ptrdiff_t offset) {
    AddMember(members, {.name = name, .type = type, .place = place, .offset = offset});
}

void Rename(TypeInfo& type, std::string_view fullName) {
    type.fullName = fullName;
    // Takes what follows the last dot or plus: "Game.Door+State" gives "State". Without either,
    // the search result plus one wraps to 0, and the whole name is kept.
    type.name = fullName.substr(fullName.find_last_of(".+") + 1);
}

void ThrowOutOfRange(std::int64_t value) {
    throw OverflowException(fmt::format("The number {} is out of range.", value));
}

}  // namespace TypeBuilding
const std::vector<const TypeInfo*>& TypesUnderConstruction() {
    return constructions();
}

// Pushes the type for as long as this object lives, so nested constructions stack up with the
// innermost at the back. Both ends must run on the same thread, as the list belongs to it.
TypeBuilding::Constructing::Constructing(const TypeInfo& type) {
    constructions().push_back(&type);
}

TypeBuilding::Constructing::~Constructing() {
    constructions().pop_back();
}

}  // namespace kvr::engine
