#include "net/json/model_walker.h"

#include "engine/base/global.h"
#include "engine/types/field_data.h"
#include "net/json/message_marks.h"
#include "net/json/payload.h"

namespace kvr::net {
namespace {

using namespace engine;
using enum TokenKind;
using Kind = TypeInfo::Kind;

struct Registry {
    OrderedMap<const TypeInfo*, std::shared_ptr<const KvrTypeTokenizer>> Tokenizers;
};

Value primitiveOf(const TypeInfo& type, const void* value) {
    const auto* enumerator = type.kind == Kind::Enum ? type.FindEnumerator(type.getInteger(value)) : nullptr;
    return enumerator ? Value(enumerator->name) : WriteData(value, type);
}

}  // namespace

void KvrModelWalker::RegisterTypeTokenizer(const std::shared_ptr<const KvrTypeTokenizer>& tokenizer) {
    for (const TypeInfo* type : tokenizer->TokenizedTypes) Global<Registry>::Get().Tokenizers.Add(type, tokenizer);
}

void KvrModelWalker::Reset() {
    Global<Registry>::Get().Tokenizers.clear();
}

void KvrModelWalker::GetTokens(Tokens& tokens, const TypeInfo& type, const void* value) {
    const auto* plugIn = type.kind > Kind::Dynamic ? Global<Registry>::Get().Tokenizers.TryGet(&type) : nullptr;
    if (plugIn && (*plugIn)->Tokenize(*this, tokens, type, value)) return;
    switch (type.kind) {
        case Kind::Dynamic:
            return walkUntyped(tokens, *static_cast<const Value*>(value));
        case Kind::Optional: {
            const void* content = nullptr;
            type.forEach(value, [&](void* held) { content = held; });
            return content ? GetTokens(tokens, type.element(), content) : tokens.push_back({Primitive});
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
            return tokens.push_back({Primitive, primitiveOf(type, value)});
    }
}

void KvrModelWalker::walkObject(Tokens& tokens, Instance object) {
    if (!object.object) return tokens.push_back({Primitive});
    if (std::ranges::find(objectsOnTheWay, object.object) != objectsOnTheWay.end()) {
        throw InvalidOperationException("A " + object.type->name + " that contains itself cannot be written.");
    }
    objectsOnTheWay.push_back(object.object);
    GetTokens(tokens, *object.type, object.object);
    objectsOnTheWay.pop_back();
}

void KvrModelWalker::walkRecord(Tokens& tokens, const TypeInfo& type, const void* value) {
    if (&type == &TypeOf<Payload>()) return walkObject(tokens, static_cast<const Payload*>(value)->Get());
    if (type.print) return tokens.push_back({Primitive, type.print(value)});
    if (type.FindMark<KvrJsonMessageAttribute>()) {
        tokens.insert(tokens.end(), {{ObjectBegin}, {Property, "name"}, {Primitive, type.name}, {Property, "value"}});
        walkMembers(tokens, type, value);
        return tokens.push_back({ObjectEnd});
    }
    const std::size_t start = tokens.size();
    walkMembers(tokens, type, value);
    const auto* hinting = type.FindMark<TypeHintingAttribute>();
    if (hinting && MorePeekableStream(std::span(tokens).subspan(start)).PeekUntilName(hinting->HintingField) < 0) {
        tokens.insert(tokens.end() - 1, {{Property, hinting->HintingField}, {Primitive, type.name}});
    }
}

void KvrModelWalker::walkMembers(Tokens& tokens, const TypeInfo& type, const void* value) {
    tokens.push_back({ObjectBegin});
    for (const MemberInfo& field : type.fields) {
        if (field.isShortcut) continue;
        tokens.push_back({Property, field.name});
        field.Read(value, [&](void* member) { GetTokens(tokens, field.type(), member); });
        if (tokens.back().IsNull()) tokens.pop_back();
        if (tokens.back().kind == Property) tokens.pop_back();
    }
    tokens.push_back({ObjectEnd});
}

void KvrModelWalker::walkItems(Tokens& tokens, const TypeInfo& type, const void* value) {
    tokens.push_back({ArrayBegin});
    if (type.kind == Kind::List) type.forEach(value, [&](void* item) { GetTokens(tokens, type.element(), item); });
    for (const MemberInfo& field : type.fields)
        field.Read(value, [&](void* item) { GetTokens(tokens, field.type(), item); });
    tokens.push_back({ArrayEnd});
}

void KvrModelWalker::walkMap(Tokens& tokens, const TypeInfo& type, const void* value) {
    tokens.push_back({ObjectBegin});
    type.forEachEntry(value, [&](void* key, void* item) {
        GetTokens(tokens, type.key(), key);
        if (tokens.back().kind != Primitive) throw NotSupportedException(type.key().name + " cannot be a key in JSON.");
        tokens.back() = {Property, tokens.back().Text()};
        GetTokens(tokens, type.element(), item);
        if (tokens.back().kind == Property) tokens.pop_back();
    });
    tokens.push_back({ObjectEnd});
}

void KvrModelWalker::walkUntyped(Tokens& tokens, const Value& value) {
    if (const auto* list = value.TryAs<Value::List>()) return GetTokens(tokens, *list);
    if (const auto* map = value.TryAs<Value::Map>()) return GetTokens(tokens, *map);
    if (const auto* payload = value.TryAs<Payload>()) return GetTokens(tokens, *payload);
    if (!value.IsBoxed()) return tokens.push_back({Primitive, value});

    const TypeInfo& type = TypeOf(value.Type());
    if (!type.create || !type.assignAny)
        throw NotSupportedException(type.fullName + " has no description to be written by.");
    const std::shared_ptr<void> unboxed = type.create();
    type.assignAny(unboxed.get(), *value.Box());
    GetTokens(tokens, type, unboxed.get());
}

}  // namespace kvr::net
