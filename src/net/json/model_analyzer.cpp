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
    throw TokenException(fmt::format(fmt::runtime(problem), token.KindName()));
}

const KvrTypeAnalyzer* plugInFor(const TypeInfo& type) {
    const auto* plugIn = type.kind > Kind::Optional ? registry().Analyzers.TryGet(&type) : nullptr;
    return plugIn ? plugIn->get() : nullptr;
}

/// Whether a value of the class can begin with a token of this kind, in any of the forms that the codec reads. What
/// a class holds may have a plug-in of its own, which is asked before anything is refused.
bool canBegin(const TypeInfo& type, TokenKind kind) {
    const bool anyValue = kind == ObjectBegin || kind == ArrayBegin || kind == Primitive;
    switch (type.kind) {
        case Kind::Dynamic:
            return anyValue;
        case Kind::Optional:
        case Kind::Shared:
            return plugInFor(type.element()) ? anyValue : canBegin(type.element(), kind);
        case Kind::List:
        case Kind::Tuple:
            return kind == ArrayBegin;
        case Kind::Map:
            return kind == ArrayBegin || kind == ObjectBegin;
        case Kind::Record:
            if (&type == &TypeOf<Payload>()) return anyValue;
            return kind == ObjectBegin || (kind == Primitive && type.parse);
        default:
            return kind == Primitive;
    }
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

/// An envelope whose "value" is null carries no message at all.
bool envelopesNothing(const MorePeekableStream& tokens) {
    return tokens.HasAhead(4, Primitive) && tokens.PeekAhead(4).IsNull();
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
Value coerced(const Token& token, const TypeInfo& type) {
    const auto* text = token.TryText();
    if (text && type.kind == Kind::Bool && (boost::iequals(*text, "true") || boost::iequals(*text, "false"))) {
        return boost::iequals(*text, "true");
    }
    const Value value =
        text && (type.kind == Kind::Integer || type.kind == Kind::Float) ? Value::FromJson(*text) : token.ToValue();
    if (type.kind != Kind::Integer || !value.Is<double>()) return value;
    if (!(std::abs(value.Number()) < 9e18)) throw OverflowException("The number is out of range.");
    return static_cast<std::int64_t>(std::nearbyint(value.Number()));
}

void consumePrimitive(MorePeekableStream& tokens, const TypeInfo& type, void* target) {
    const Token& token = tokens.Pop();
    if (type.kind == Kind::Text) return void(*static_cast<std::string*>(target) = token.Text());
    const auto* integer = std::get_if<std::int64_t>(&token.value);
    if (integer && type.kind == Kind::Integer) return type.setInteger(target, *integer);
    DataReader().Read(target, type, coerced(token, type));
}

void parseText(const Token& token, const TypeInfo& type, void* target) {
    if (!token.TryText()) throw InvalidCastException(fmt::format("{} is no text for a {}.", token.Text(), type.name));
    type.parse(target, *token.TryText());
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

void KvrModelAnalyzer::ConsumeValue(MorePeekableStream& tokens, const TypeInfo& type, void* target,
                                    bool useTypeHinting) {
    if (depth >= maxDepth) throw KvrModelAnalysisException(type, "The nesting is too deep.");
    ++depth;
    const ScopeGuard unnest([this] { --depth; });

    const KvrTypeAnalyzer* plugIn = plugInFor(type);
    if (plugIn && plugIn->Analyze(*this, tokens, type, target)) return;
    if (type.kind == Kind::Dynamic) return void(*static_cast<Value*>(target) = consumeUntyped(tokens, useTypeHinting));
    if (type.clear) type.clear(target);
    if (tokens.Peek().IsNull()) return void(tokens.Pop());
    if (!canBegin(type, tokens.Peek().kind)) throwAt(ErrorUnexpectedToken, tokens.Pop());

    switch (type.kind) {
        case Kind::Optional:
            return type.append(target,
                               [&](void* content) { ConsumeValue(tokens, type.element(), content, useTypeHinting); });
        case Kind::List:
            return consumeArray(tokens, type, target, useTypeHinting);
        case Kind::Map:
            return tokens.NextIs(ArrayBegin) ? consumePairs(tokens, type, target) : consumeMap(tokens, type, target);
        case Kind::Tuple:
            return consumeTuple(tokens, type, target);
        case Kind::Shared:
            return consumeShared(tokens, type, target, useTypeHinting);
        case Kind::Record:
            return consumeRecord(tokens, type, target, useTypeHinting);
        default:
            return consumePrimitive(tokens, type, target);
    }
}

void KvrModelAnalyzer::ConsumeObject(MorePeekableStream& tokens, const TypeInfo& type, void* target) {
    forEachMember(tokens, [&](std::string_view name) {
        const MemberInfo* field = type.FindField(name);
        if (!field || !field->CanWrite()) return void(tokens.SkipValue());
        field->Write(target, [&](void* member) { ConsumeValue(tokens, field->type(), member); });
    });
    FinishReading({target, &type});
}

void KvrModelAnalyzer::consumeRecord(MorePeekableStream& tokens, const TypeInfo& type, void* target, bool hints) {
    if (type.parse && tokens.NextIs(Primitive)) return parseText(tokens.Pop(), type, target);
    if (&type == &TypeOf<Payload>())
        return void(*static_cast<Payload*>(target) = payloadOf(consumeUntyped(tokens, hints)));
    const TypeInfo* enveloped = hints ? envelopedClass(tokens) : nullptr;
    if (!enveloped || !enveloped->IsA(type)) return ConsumeObject(tokens, type, target);
    insideEnvelope(tokens, [&] { ConsumeValue(tokens, type, target, false); });
}

void KvrModelAnalyzer::consumeShared(MorePeekableStream& tokens, const TypeInfo& type, void* target, bool hints) {
    const TypeInfo& requested = type.element();
    const TypeInfo* enveloped = hints ? envelopedClass(tokens) : nullptr;
    const TypeInfo* actual = &requested;
    if (enveloped && enveloped->IsA(requested)) actual = enveloped;
    if (hints && !enveloped) actual = &hintedClass(tokens, requested);
    if (actual == enveloped && envelopesNothing(tokens)) {
        insideEnvelope(tokens, [&] { tokens.Pop(); });
        return type.setShared(target, {});
    }

    const std::shared_ptr<void> object = consumeNew(tokens, *actual, actual == enveloped);
    type.setShared(target, {object, actual->CastTo(requested, object.get())});
}

std::shared_ptr<void> KvrModelAnalyzer::consumeNew(MorePeekableStream& tokens, const TypeInfo& type, bool hints) {
    if (!type.create) throw KvrModelAnalysisException(type, "No object of this class can be made.");
    const std::shared_ptr<void> object = type.create();
    ConsumeValue(tokens, type, object.get(), hints);
    return object;
}

void KvrModelAnalyzer::consumeArray(MorePeekableStream& tokens, const TypeInfo& type, void* target, bool hints) {
    forEachItem(tokens,
                [&] { type.append(target, [&](void* item) { ConsumeValue(tokens, type.element(), item, hints); }); });
}

void KvrModelAnalyzer::consumeTuple(MorePeekableStream& tokens, const TypeInfo& type, void* target) {
    const std::vector<MemberInfo>& fields = type.Fields();
    auto field = fields.begin();
    forEachItem(tokens, [&] {
        if (field == fields.end()) throw KvrModelAnalysisException(type);
        field->Write(target, [&](void* item) { ConsumeValue(tokens, field->type(), item); });
        ++field;
    });
    if (field != fields.end()) throw KvrModelAnalysisException(type);
}

void KvrModelAnalyzer::consumeMap(MorePeekableStream& tokens, const TypeInfo& type, void* target) {
    int members = 0;
    forEachMember(tokens, [&](std::string_view name) {
        type.insert(target, [&](void* key, void* item) {
            readKey(name, type.key(), key);
            ConsumeValue(tokens, type.element(), item);
        });
        ++members;
    });
    // A map of optional values is added to entry by entry, as peers have always sent it; any other takes the last.
    if (type.element().kind != Kind::Optional) return;
    type.forEachEntry(target, [&](void*, void*) { --members; });
    if (members != 0) throw KvrModelAnalysisException(type, "A key is repeated.");
}

void KvrModelAnalyzer::consumePairs(MorePeekableStream& tokens, const TypeInfo& type, void* target) {
    const auto take = [&](TokenKind kind) {
        if (tokens.Pop().kind != kind) throw KvrModelAnalysisException(type);
    };
    int pairs = 0;
    forEachItem(tokens, [&] {
        take(ArrayBegin);
        type.insert(target, [&](void* key, void* item) {
            ConsumeValue(tokens, type.key(), key);
            ConsumeValue(tokens, type.element(), item);
        });
        take(ArrayEnd);
        ++pairs;
    });
    type.forEachEntry(target, [&](void*, void*) { --pairs; });
    if (pairs != 0) throw KvrModelAnalysisException(type, "A key is repeated.");
}

void KvrModelAnalyzer::readKey(std::string_view name, const TypeInfo& type, void* key) {
    if (type.kind == Kind::Enum && !type.FindEnumerator(name)) return type.setInteger(key, -1);
    const Token token{Primitive, name};
    MorePeekableStream single({&token, 1});
    ConsumeValue(single, type, key);
}

Value KvrModelAnalyzer::consumeUntyped(MorePeekableStream& tokens, bool hints) {
    if (const TypeInfo* enveloped = hints ? envelopedClass(tokens) : nullptr) {
        if (envelopesNothing(tokens)) {
            insideEnvelope(tokens, [&] { tokens.Pop(); });
            return {};
        }
        return Value::Of(Payload(consumeNew(tokens, *enveloped, true), *enveloped));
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
