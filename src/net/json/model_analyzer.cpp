#include "net/json/model_analyzer.h"

#include <fmt/core.h>

#include <boost/algorithm/string/predicate.hpp>
#include <cmath>

#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/base/scope_guard.h"
#include "engine/types/field_data.h"
#include "net/json/message_marks.h"

namespace kvr::net {
namespace {

using namespace engine;
using enum TokenKind;
using Kind = TypeInfo::Kind;
using Analyzer = KvrModelAnalyzer;

/// Far beyond what the tokenizer lets through; it stops tokens that were made by hand.
constexpr int maxDepth = 600;

struct Registry {
    OrderedMap<std::string_view, const TypeInfo*> KvrJsonMessages;
    OrderedMap<std::string_view, const TypeInfo*> TypeHintedClasses;
    OrderedMap<const TypeInfo*, std::shared_ptr<const KvrTypeAnalyzer>> Analyzers;
};

Registry& registry() {
    return Global<Registry>::Get();
}

[[noreturn]] void throwAt(std::string_view problem, const Token& token) {
    throw TokenException(problem, token);
}

const KvrTypeAnalyzer* plugInFor(const TypeInfo& type) {
    const auto* plugIn = type.kind > Kind::Optional ? registry().Analyzers.TryGet(&type) : nullptr;
    return plugIn ? plugIn->get() : nullptr;
}

/// Calls `readMember` with the name of each member, for it to take that member's value.
void forEachMember(MorePeekableStream& tokens, FunctionRef<void(std::string_view)> readMember) {
    if (const Token& first = tokens.Pop(); first.kind != ObjectBegin) throwAt(Analyzer::ErrorExpectedObject, first);
    while (tokens.NextIs(Property)) readMember(tokens.Pop().Name());
    if (tokens.IsCompleted()) throw TokenException(std::string(Analyzer::ErrorUnterminatedObject));
    if (const Token& last = tokens.Pop(); last.kind != ObjectEnd) throwAt(Analyzer::ErrorExpectedPropertyName, last);
}

void forEachItem(MorePeekableStream& tokens, FunctionRef<void()> readItem) {
    if (const Token& first = tokens.Pop(); first.kind != ArrayBegin) throwAt(Analyzer::ErrorExpectedArray, first);
    while (tokens.NextIs(ObjectBegin) || tokens.NextIs(ArrayBegin) || tokens.NextIs(Primitive)) readItem();
    if (tokens.IsCompleted()) throw TokenException(std::string(Analyzer::ErrorUnterminatedArray));
    if (const Token& last = tokens.Pop(); last.kind != ArrayEnd) throwAt(Analyzer::ErrorExpectedArrayItem, last);
}

/// The registered message class that the object beginning here names in its first member, if any.
const TypeInfo* envelopedClass(const MorePeekableStream& tokens) {
    if (!tokens.NextIs(ObjectBegin) || !tokens.HasAhead(2, Primitive) || !tokens.PeekAhead(1).IsProperty("name")) {
        return nullptr;
    }
    const auto* name = tokens.PeekAhead(2).TryText();
    const TypeInfo* const* type = name ? registry().KvrJsonMessages.TryGet(*name) : nullptr;
    return type ? *type : nullptr;
}

/// What an envelope carries after its "value" is no part of the message; it is passed over, so that whatever follows
/// the envelope is read in step.
void insideEnvelope(MorePeekableStream& tokens, FunctionRef<void()> readContent) {
    for (int i = 0; i < 3; ++i) tokens.Pop();
    if (const Token& key = tokens.Pop(); key.kind != Property) throwAt(Analyzer::ErrorUnexpectedToken, key);
    readContent();
    while (tokens.NextIs(Property)) {
        tokens.Pop();
        tokens.SkipValue();
    }
    if (const Token& last = tokens.Pop(); last.kind != ObjectEnd) throwAt(Analyzer::ErrorUnexpectedToken, last);
}

const TypeInfo& hintedClass(const MorePeekableStream& tokens, const TypeInfo& requested) {
    const auto* hinting = requested.FindMark<TypeHintingAttribute>();
    if (!hinting || !tokens.NextIs(ObjectBegin)) return requested;
    const int offset = tokens.PeekUntilName(hinting->HintingField);
    if (offset < 0) {
        throw KvrModelAnalysisException(requested,
                                        "Type indicates that it has a type hinting field, but we couldn't find it!");
    }
    const std::string hint = tokens.PeekAhead(offset + 1).Text();
    const TypeInfo* const* hinted = registry().TypeHintedClasses.TryGet(hint);
    if (!hinted) throw KvrModelAnalysisException(requested, "Hinted Type " + hint + " was not found!");
    return (*hinted)->IsA(requested) ? **hinted : requested;
}

/// Peers send numbers and flags as texts, texts as numbers, and whole numbers with a decimal point.
Value coerced(Value read, const TypeInfo& type) {
    const auto* text = read.TryAs<std::string>();
    if (text && type.kind == Kind::Bool && (boost::iequals(*text, "true") || boost::iequals(*text, "false"))) {
        return boost::iequals(*text, "true");
    }
    const Value value =
        text && (type.kind == Kind::Integer || type.kind == Kind::Float) ? Value::FromJson(*text) : std::move(read);
    if (type.kind != Kind::Integer || !value.Is<double>()) return value;
    if (!(std::abs(value.Number()) < 9e18)) throw OverflowException("The number is out of range.");
    return static_cast<std::int64_t>(std::nearbyint(value.Number()));
}

void consumePrimitive(MorePeekableStream& tokens, const TypeInfo& type, void* target) {
    const Token& token = tokens.Pop();
    if (type.kind == Kind::Text) return void(*static_cast<std::string*>(target) = token.Text());
    const auto* integer = std::get_if<std::int64_t>(&token.value);
    if (integer && type.kind == Kind::Integer) return type.setInteger(target, *integer);
    DataReader().Read(target, type, coerced(token.ToValue(), type));
}

void parseText(const Token& token, const TypeInfo& type, void* target) {
    if (!token.TryText()) throw InvalidCastException(fmt::format("{} is no text for a {}.", token.Text(), type.name));
    type.parse(target, *token.TryText());
}

/// The value of a class that is no list, map or record, when an object comes for it: the class's fresh value, as if it
/// had been made for the object, whose members it does not have.
void resetToFresh(const TypeInfo& type, void* target) {
    if (type.clear) return type.clear(target);
    if (!type.create || !type.assign) throw KvrModelAnalysisException(type, "No object of this class can be made.");
    type.assign(target, type.create().get());
}

/// A number, flag, text or enumeration.
bool isPlain(const TypeInfo& type) {
    return type.kind <= Kind::Enum;
}

Payload payloadOf(Value value) {
    if (value.IsNull()) return {};
    const auto* message = value.TryAs<Payload>();
    return message ? *message : Payload(std::move(value));
}

}  // namespace

KvrModelAnalysisException::KvrModelAnalysisException(const TypeInfo& type)
    : FormatException("Failed to analyze " + type.name) {}

KvrModelAnalysisException::KvrModelAnalysisException(const TypeInfo& type, const std::string& message)
    : FormatException("Failed to analyze " + type.name + ": " + message) {}

void KvrModelAnalyzer::RegisterJSONMessage(const TypeInfo& type) {
    if (!registry().KvrJsonMessages.try_emplace(type.name, &type).second) {
        throw InvalidOperationException("Duplicate message class for name = " + type.name);
    }
}

void KvrModelAnalyzer::RegisterTypeHintedClass(const TypeInfo& type) {
    registry().TypeHintedClasses.Add(type.name, &type);
}

void KvrModelAnalyzer::RegisterTypeAnalyzer(const std::shared_ptr<const KvrTypeAnalyzer>& analyzer) {
    for (const TypeInfo* type : analyzer->AnalyzedTypes) registry().Analyzers.Add(type, analyzer);
}

void KvrModelAnalyzer::RegisterTypeAnalyzerAdditionalTypes(const TypeInfo& analyzed,
                                                           const std::vector<const TypeInfo*>& more) {
    auto& analyzers = registry().Analyzers;
    if (!analyzers.contains(&analyzed)) {
        return Log::Error("Unable to register additional types for " + analyzed.fullName +
                          " as the base analyzer doesn't exist!");
    }
    for (const TypeInfo* type : more) analyzers.Add(type, analyzers.at(&analyzed));
}

void KvrModelAnalyzer::Analyze(MorePeekableStream& tokens, const TypeInfo& type, void* target) {
    if (!tokens.IsCompleted()) ConsumeValue(tokens, type, target);
}

void KvrModelAnalyzer::ConsumeValue(MorePeekableStream& tokens, const TypeInfo& type, void* target,
                                    bool useTypeHinting) {
    if (depth >= maxDepth) throw KvrModelAnalysisException(type, "The nesting is too deep.");
    ++depth;
    const ScopeGuard unnest([this] { --depth; });

    const KvrTypeAnalyzer* plugIn = tokens.IsCompleted() ? nullptr : plugInFor(type);
    if (plugIn && plugIn->Analyze(*this, tokens, type, target)) return;
    if (type.kind == Kind::Dynamic) return void(*static_cast<Value*>(target) = consumeUntyped(tokens, useTypeHinting));
    if (type.clear) type.clear(target);
    if (tokens.Peek().IsNull()) return void(tokens.Pop());

    switch (type.kind) {
        case Kind::Optional:
            // An optional number, flag or text that an object comes for is left without a value, as it is made.
            if (tokens.NextIs(ObjectBegin) && isPlain(type.element())) return dropMembers(tokens);
            return type.append(target,
                               [&](void* content) { ConsumeValue(tokens, type.element(), content, useTypeHinting); });
        case Kind::Shared:
            return consumeShared(tokens, type, target, useTypeHinting);
        default:
            break;
    }
    if (&type == &TypeOf<Payload>()) {
        return void(*static_cast<Payload*>(target) = payloadOf(consumeUntyped(tokens, useTypeHinting)));
    }
    switch (tokens.Peek().kind) {
        case ObjectBegin:
            return consumeObjectAs(tokens, type, target, useTypeHinting);
        case ArrayBegin:
            return consumeArrayAs(tokens, type, target, useTypeHinting);
        case Primitive:
            return consumePrimitiveAs(tokens, type, target);
        default:
            throwAt(ErrorUnexpectedToken, tokens.Pop());
    }
}

void KvrModelAnalyzer::ConsumeObject(MorePeekableStream& tokens, const TypeInfo& type, void* target) {
    forEachMember(tokens, [&](std::string_view name) {
        const MemberInfo* field = type.FindField(name);
        if (!field) return dropValue(tokens);
        if (field->CanWrite())
            return field->Write(target, [&](void* member) { ConsumeValue(tokens, field->type(), member); });
        // A member that cannot be set still has its value read as its class, and then dropped.
        const TypeInfo& memberType = field->type();
        if (!memberType.create) return dropValue(tokens);
        ConsumeValue(tokens, memberType, memberType.create().get());
    });
    FinishReading({target, &type});
}

void KvrModelAnalyzer::ReadPrimitive(const Value& value, const TypeInfo& type, void* target) {
    if (type.kind == Kind::Text) {
        const auto* text = value.TryAs<std::string>();
        return void(*static_cast<std::string*>(target) = text ? *text : value.ToJson());
    }
    DataReader().Read(target, type, coerced(value, type));
}

void KvrModelAnalyzer::consumeObjectAs(MorePeekableStream& tokens, const TypeInfo& type, void* target, bool hints) {
    if (type.kind == Kind::Record) return consumeRecord(tokens, type, target, hints);
    if (type.kind == Kind::Map) return consumeMap(tokens, type, target);
    // Any other class is made fresh for the object, and has none of its members.
    resetToFresh(type, target);
    dropMembers(tokens);
}

void KvrModelAnalyzer::consumeArrayAs(MorePeekableStream& tokens, const TypeInfo& type, void* target, bool hints) {
    if (type.kind == Kind::List) return consumeArray(tokens, type, target, hints);
    if (type.kind == Kind::Tuple) return consumeTuple(tokens, type, target);
    // A map comes as an array of pairs, or as an empty one; an array of anything else is a list, which it cannot be.
    if (type.kind == Kind::Map && (tokens.HasAhead(1, ArrayBegin) || tokens.HasAhead(1, ArrayEnd))) {
        return consumePairs(tokens, type, target);
    }
    refuseShape(tokens, type, hints);
}

void KvrModelAnalyzer::consumePrimitiveAs(MorePeekableStream& tokens, const TypeInfo& type, void* target) {
    if (type.kind == Kind::Record && type.parse) return parseText(tokens.Pop(), type, target);
    const bool holdsMore =
        type.kind == Kind::Record || type.kind == Kind::List || type.kind == Kind::Map || type.kind == Kind::Tuple;
    if (holdsMore) refuseShape(tokens, type, true);
    consumePrimitive(tokens, type, target);
}

void KvrModelAnalyzer::refuseShape(MorePeekableStream& tokens, const TypeInfo& type, bool hints) {
    switch (tokens.Peek().kind) {
        case Primitive:
            throw InvalidCastException(fmt::format("{} is no value for a {}.", tokens.Pop().Text(), type.name));
        case ArrayBegin:
            // The items are read before the list that they make is found not to fit.
            consumeUntyped(tokens, hints);
            throw InvalidCastException("An array is no value for a " + type.name + ".");
        default:
            throwAt(ErrorUnexpectedToken, tokens.Pop());
    }
}

void KvrModelAnalyzer::consumeRecord(MorePeekableStream& tokens, const TypeInfo& type, void* target, bool hints) {
    const TypeInfo* enveloped = hints ? envelopedClass(tokens) : nullptr;
    if (!enveloped || !enveloped->IsA(type)) {
        // A record held by value stays of its own class, but its hint must still name a known one.
        if (hints && !enveloped) (void)hintedClass(tokens, type);
        return ConsumeObject(tokens, type, target);
    }
    insideEnvelope(tokens, [&] { ConsumeValue(tokens, type, target); });
}

void KvrModelAnalyzer::consumeShared(MorePeekableStream& tokens, const TypeInfo& type, void* target, bool hints) {
    const TypeInfo& requested = type.element();
    // A primitive or an array is converted to the class, and only an object makes one.
    const bool madeFromToken = tokens.NextIs(ObjectBegin) || (tokens.NextIs(Primitive) && requested.parse);
    if (requested.kind == Kind::Record && &requested != &TypeOf<Payload>() && !plugInFor(requested) && !madeFromToken) {
        refuseShape(tokens, requested, hints);
    }
    const Made made = consumeNew(tokens, requested, hints);
    type.setShared(target, made.object
                               ? std::shared_ptr<void>(made.object, made.type->CastTo(requested, made.object.get()))
                               : nullptr);
}

KvrModelAnalyzer::Made KvrModelAnalyzer::consumeNew(MorePeekableStream& tokens, const TypeInfo& requested, bool hints) {
    if (const TypeInfo* enveloped = hints ? envelopedClass(tokens) : nullptr) {
        if (enveloped->IsA(requested)) {
            Made made{nullptr, enveloped};
            insideEnvelope(tokens, [&] {
                if (tokens.Peek().IsNull()) return void(tokens.Pop());
                made = consumeNew(tokens, *enveloped, true);
            });
            return made;
        }
        // An envelope of a class that does not fit is an object of the class asked for, which no hint changes.
        hints = false;
    }
    const TypeInfo& actual = hints ? hintedClass(tokens, requested) : requested;
    if (!actual.create) throw KvrModelAnalysisException(actual, "No object of this class can be made.");
    const std::shared_ptr<void> object = actual.create();
    ConsumeValue(tokens, actual, object.get(), hints);
    return {object, &actual};
}

void KvrModelAnalyzer::consumeArray(MorePeekableStream& tokens, const TypeInfo& type, void* target, bool hints) {
    forEachItem(tokens,
                [&] { type.append(target, [&](void* item) { ConsumeValue(tokens, type.element(), item, hints); }); });
}

void KvrModelAnalyzer::consumeTuple(MorePeekableStream& tokens, const TypeInfo& type, void* target) {
    tokens.Pop();
    for (const MemberInfo& field : type.Fields()) {
        field.Write(target, [&](void* item) { ConsumeValue(tokens, field.type(), item); });
    }
    // An item more would leave the tuple's end to be read as whatever follows it.
    if (tokens.Pop().kind != ArrayEnd) throw KvrModelAnalysisException(type);
}

void KvrModelAnalyzer::consumeMap(MorePeekableStream& tokens, const TypeInfo& type, void* target) {
    int members = 0;
    forEachMember(tokens, [&](std::string_view name) {
        // The value is read before its key is made, so that where both are bad, the value's error is the one raised.
        type.insert(target, [&](void* key, void* item) {
            ConsumeValue(tokens, type.element(), item);
            readKey(name, type.key(), key);
        });
        ++members;
    });
    // A map of optional values is added to entry by entry, as peers have always sent it; any other takes the last.
    if (type.element().kind != Kind::Optional) return;
    type.forEachEntry(target, [&](void*, void*) { --members; });
    if (members != 0) throw KvrModelAnalysisException(type, "A key is repeated.");
}

void KvrModelAnalyzer::consumePairs(MorePeekableStream& tokens, const TypeInfo& type, void* target) {
    const auto taken = [&] {
        if (tokens.IsCompleted()) throw TokenException(std::string(ErrorUnterminatedArray));
        return tokens.Pop().kind;
    };
    tokens.Pop();
    int pairs = 0;
    // Among the pairs, anything but a pair or the end is a map that cannot be read, whatever token it is.
    for (TokenKind kind = taken(); kind != ArrayEnd; kind = taken()) {
        if (kind != ArrayBegin) throw KvrModelAnalysisException(type);
        type.insert(target, [&](void* key, void* item) {
            ConsumeValue(tokens, type.key(), key);
            ConsumeValue(tokens, type.element(), item);
        });
        if (tokens.Pop().kind != ArrayEnd) throw KvrModelAnalysisException(type);
        ++pairs;
    }
    type.forEachEntry(target, [&](void*, void*) { --pairs; });
    if (pairs != 0) throw KvrModelAnalysisException(type, "A key is repeated.");
}

void KvrModelAnalyzer::readKey(std::string_view name, const TypeInfo& type, void* key) {
    if (type.kind == Kind::Enum && !type.FindEnumerator(name)) return type.setInteger(key, -1);
    const Token token{Primitive, name};
    MorePeekableStream single({&token, 1});
    ConsumeValue(single, type, key);
}

void KvrModelAnalyzer::dropValue(MorePeekableStream& tokens) {
    (void)consumeUntyped(tokens, true);
}

void KvrModelAnalyzer::dropMembers(MorePeekableStream& tokens) {
    forEachMember(tokens, [&](std::string_view) { dropValue(tokens); });
}

Value KvrModelAnalyzer::consumeUntyped(MorePeekableStream& tokens, bool hints) {
    if (const TypeInfo* enveloped = hints ? envelopedClass(tokens) : nullptr) {
        const Made made = consumeNew(tokens, *enveloped, true);
        return made.object ? Value::Of(Payload(made.object, *made.type)) : Value();
    }
    if (tokens.NextIs(ObjectBegin)) {
        Value::Map members;
        forEachMember(tokens, [&](std::string_view name) {
            members.insert_or_assign(std::string(name), Consume<Value>(tokens, hints));
        });
        return members;
    }
    if (tokens.NextIs(ArrayBegin)) {
        Value::List items;
        forEachItem(tokens, [&] { items.push_back(Consume<Value>(tokens, hints)); });
        return items;
    }
    const Token& token = tokens.Pop();
    if (token.kind != Primitive) throwAt(ErrorUnexpectedToken, token);
    return token.ToValue();
}

}  // namespace kvr::net
