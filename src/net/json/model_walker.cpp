/*
 * Turns a described value into tokens by walking it recursively. `GetTokens` chooses the form by
 * the type's kind, and the walk methods call it again for what a value holds, so plug-ins get
 * their turn at each depth. The plug-in registry is shared by all walkers and has to be filled
 * before writing starts. The chain of objects being written belongs to one walker and reveals an
 * object that contains itself.
 */
#include "net/json/model_walker.h"

#include "engine/base/global.h"
#include "engine/base/scope_guard.h"
#include "engine/types/field_data.h"
#include "net/json/message_marks.h"
#include "net/json/payload.h"

namespace kvr::net {
namespace {

using namespace engine;
using Kind = TypeInfo::Kind;

// The key is the address of the exact type, so a plug-in for a base class is not found for a class
// derived from it.
struct Registry {
    OrderedMap<const TypeInfo*, std::shared_ptr<const KvrTypeTokenizer>> Tokenizers;
};

// An enum value goes out as its enumerator's name; one that no enumerator matches is written as
// data, like the remaining kinds.
void writePrimitive(TokenWriter& tokens, const TypeInfo& type, const void* value) {
    if (type.kind == Kind::Text) return tokens.Text(*static_cast<const std::string*>(value));
    if (type.kind == Kind::Integer) return tokens.Integer(type.getInteger(value));
    const auto* enumerator = type.kind == Kind::Enum ? type.FindEnumerator(type.getInteger(value)) : nullptr;
    return enumerator ? tokens.Text(enumerator->name) : tokens.Primitive(WriteData(value, type));
}

}  // namespace

void KvrModelWalker::RegisterTypeTokenizer(const std::shared_ptr<const KvrTypeTokenizer>& tokenizer) {
    for (const TypeInfo* type : tokenizer->TokenizedTypes) Global<Registry>::Get().Tokenizers.Add(type, tokenizer);
}

void KvrModelWalker::Reset() {
    Global<Registry>::Get().Tokenizers.clear();
}

void KvrModelWalker::GetTokens(TokenWriter& tokens, const TypeInfo& type, const void* value) {
    // An identifier and a message have their own forms, which no plug-in replaces.
    if (type.kind == Kind::Record && (type.print || type.FindMark<KvrJsonMessageAttribute>())) {
        return walkRecord(tokens, type, value);
    }
    // This depends on the order of the enumerators of `Kind`: a type whose kind is `Optional` or
    // comes before it is not offered to a plug-in.
    const auto* plugIn = type.kind > Kind::Optional ? Global<Registry>::Get().Tokenizers.TryGet(&type) : nullptr;
    if (plugIn && (*plugIn)->Tokenize(*this, tokens, type, value)) return;
    switch (type.kind) {
        case Kind::Dynamic:
            return walkUntyped(tokens, *static_cast<const Value*>(value));
        case Kind::Optional: {
            const void* content = nullptr;
            // `content` stays null when the callback is not run, which is how an empty optional
            // becomes a null.
            type.forEach(value, [&](void* held) { content = held; });
            return content ? GetTokens(tokens, type.element(), content) : tokens.Null();
        }
        case Kind::List:
        case Kind::Tuple:
            return walkItems(tokens, type, value);
        case Kind::Map:
            return walkMap(tokens, type, value);
        case Kind::Shared:
            return walkObject(tokens, type.getShared(value));
        case Kind::Record:
            return walkRecord(tokens, type, value);
        default:
            return writePrimitive(tokens, type, value);
    }
}

void KvrModelWalker::walkObject(TokenWriter& tokens, Instance object) {
    if (!object.object) return tokens.Null();
    // Only objects that are still being written count, compared by address. A list that holds the
    // same object twice writes it twice, while an object reached again through its own members
    // throws here instead of recursing without end.
    if (std::ranges::find(objectsOnTheWay, object.object) != objectsOnTheWay.end()) {
        throw InvalidOperationException("A " + object.type->name + " that contains itself cannot be written.");
    }
    objectsOnTheWay.push_back(object.object);
    // A write that fails leaves the object off the way, so that the walker can write it again.
    const ScopeGuard leave([this] { objectsOnTheWay.pop_back(); });
    GetTokens(tokens, *object.type, object.object);
}

void KvrModelWalker::walkRecord(TokenWriter& tokens, const TypeInfo& type, const void* value) {
    // A payload is replaced by what it holds, and an empty one becomes null.
    if (&type == &TypeOf<Payload>()) return walkObject(tokens, static_cast<const Payload*>(value)->Get());
    if (type.print) return tokens.Text(type.print(value));
    if (!type.FindMark<KvrJsonMessageAttribute>()) {
        const auto* hinting = type.FindMark<TypeHintingAttribute>();
        return walkMembers(tokens, type, value, hinting ? &hinting->HintingField : nullptr);
    }
    // A message travels in an envelope: a class Joined whose gameID is 5 gives {"name": "Joined",
    // "value": {"gameID": 5}}. The envelope names the class, so the members get no hinting field.
    tokens.ObjectBegin();
    tokens.Member("name", [&] { tokens.Text(type.name); });
    tokens.Member("value", [&] { walkMembers(tokens, type, value); });
    tokens.ObjectEnd();
}

void KvrModelWalker::walkMembers(TokenWriter& tokens, const TypeInfo& type, const void* value,
                                 const std::string* hintingField) {
    const auto* nullable = type.FindMark<KvrJsonNullMembersAttribute>();
    tokens.ObjectBegin();
    for (const MemberInfo& field : type.Fields()) {
        if (field.isShortcut) continue;
        const auto write = [&] { field.Read(value, [&](void* member) { GetTokens(tokens, field.type(), member); }); };
        bool written = true;
        // A member listed in the mark is written even when it is null. `Member` may leave an
        // absent one out, and its answer tells whether it wrote anything.
        if (nullable && std::ranges::find(nullable->members, field.name) != nullable->members.end())
            tokens.NullableMember(field.name, write);
        else
            written = tokens.Member(field.name, write);
        // A written member that bears the hinting field's name takes the place of the hint, so the
        // key does not appear twice. If that member was left out, the class name is added after
        // the last member.
        if (written && hintingField && field.name == *hintingField) hintingField = nullptr;
    }
    if (hintingField) tokens.Member(*hintingField, [&] { tokens.Text(type.name); });
    tokens.ObjectEnd();
}

void KvrModelWalker::walkItems(TokenWriter& tokens, const TypeInfo& type, const void* value) {
    tokens.ArrayBegin();
    // A list hands out its items through `forEach`, a tuple through its fields, whose names are
    // not written.
    if (type.kind == Kind::List) type.forEach(value, [&](void* item) { GetTokens(tokens, type.element(), item); });
    for (const MemberInfo& field : type.Fields()) {
        field.Read(value, [&](void* item) { GetTokens(tokens, field.type(), item); });
    }
    tokens.ArrayEnd();
}

void KvrModelWalker::walkMap(TokenWriter& tokens, const TypeInfo& type, const void* value) {
    tokens.ObjectBegin();
    type.forEachEntry(value, [&](void* key, void* item) {
        tokens.Entry([&] { GetTokens(tokens, type.key(), key); }, [&] { GetTokens(tokens, type.element(), item); });
    });
    tokens.ObjectEnd();
}

void KvrModelWalker::walkUntyped(TokenWriter& tokens, const Value& value) {
    if (const auto* list = value.TryAs<Value::List>()) return GetTokens(tokens, *list);
    if (const auto* map = value.TryAs<Value::Map>()) return GetTokens(tokens, *map);
    if (const auto* payload = value.TryAs<Payload>()) return GetTokens(tokens, *payload);
    if (!value.IsBoxed()) return tokens.Primitive(value);

    const TypeInfo& type = TypeOf(value.Type());
    if (!type.create || !type.assignAny)
        throw NotSupportedException(type.fullName + " has no description to be written by.");
    // Walking needs the address of a described value, so the content of the box is assigned to a
    // fresh one, which lives until its tokens are written.
    const std::shared_ptr<void> unboxed = type.create();
    type.assignAny(unboxed.get(), *value.Box());
    GetTokens(tokens, type, unboxed.get());
}

}  // namespace kvr::net
