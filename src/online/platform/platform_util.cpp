#include "online/platform/platform_util.h"

#include <fmt/core.h>

#include <cmath>

#include "core/platform/kvr_application.h"
#include "core/text/strings.h"
#include "engine/base/exceptions.h"
#include "engine/base/log.h"
#include "engine/crypto/encoding.h"
#include "engine/device/application.h"
#include "engine/launch_options.h"
#include "engine/time/time.h"
#include "net/json/token.h"
#include "online/platform/json_helper.h"

namespace kvr::online::PlatformUtil {
namespace {

using engine::FormatException;
using engine::TypeInfo;
using net::MorePeekableStream;
using net::Token;
using net::TokenKind;
using Kind = TypeInfo::Kind;

[[noreturn]] void wrongKind(const TypeInfo& type, const Token& token) {
    throw FormatException(fmt::format("{} is no {}.", token.ToString(), type.name));
}

const Token& take(MorePeekableStream& tokens, TokenKind kind, const TypeInfo& type) {
    const Token& token = tokens.Pop();
    if (token.kind != kind) wrongKind(type, token);
    return token;
}

/// Only a whole number that the field holds exactly; a double beyond 64 bits is never converted.
std::int64_t integerOf(const Token& token, const TypeInfo& type) {
    if (const auto* integer = std::get_if<std::int64_t>(&token.value)) return *integer;
    const auto* number = std::get_if<double>(&token.value);
    if (!number || std::trunc(*number) != *number || !(std::abs(*number) < 9.2e18)) wrongKind(type, token);
    return static_cast<std::int64_t>(*number);
}

void readValue(const TypeInfo& type, void* target, MorePeekableStream& tokens);

/// A number as its field takes it: a whole one as it stands, one in a text as that text reads, a flag as 1 or 0.
std::int64_t integerValue(const Token& token, const TypeInfo& type) {
    if (const auto* flag = std::get_if<bool>(&token.value)) return *flag ? 1 : 0;
    if (const auto* text = token.TryText()) {
        const std::optional<std::int64_t> number = core::Strings::TryParseLong(*text);
        if (!number) wrongKind(type, token);
        return *number;
    }
    return integerOf(token, type);
}

double realValue(const Token& token, const TypeInfo& type) {
    if (const auto* integer = std::get_if<std::int64_t>(&token.value)) return static_cast<double>(*integer);
    if (const auto* real = std::get_if<double>(&token.value)) return *real;
    if (const auto* flag = std::get_if<bool>(&token.value)) return *flag ? 1 : 0;
    if (const auto* text = token.TryText()) {
        const std::optional<double> number = core::Strings::TryParseDouble(*text);
        if (number && std::isfinite(*number)) return *number;
    }
    wrongKind(type, token);
}

/// A flag as its field takes it: "true" or "false" in any case, and a number as whether it is other than zero.
bool flagValue(const Token& token, const TypeInfo& type) {
    if (const auto* flag = std::get_if<bool>(&token.value)) return *flag;
    if (const auto* integer = std::get_if<std::int64_t>(&token.value)) return *integer != 0;
    if (const auto* real = std::get_if<double>(&token.value)) return *real != 0;
    if (const auto* text = token.TryText()) {
        if (const std::optional<bool> flag = core::Strings::TryParseBool(*text)) return *flag;
    }
    wrongKind(type, token);
}

void readPrimitive(const TypeInfo& type, void* target, MorePeekableStream& tokens) {
    const Token& token = take(tokens, TokenKind::Primitive, type);
    switch (type.kind) {
        case Kind::Bool:
            return type.setInteger(target, flagValue(token, type) ? 1 : 0);
        case Kind::Integer:
            try {
                return type.setInteger(target, integerValue(token, type));
            } catch (const engine::OverflowException&) {
                wrongKind(type, token);
            }
        case Kind::Float: {
            const double number = realValue(token, type);
            if (type.cppType == &typeid(float)) return void(*static_cast<float*>(target) = static_cast<float>(number));
            return void(*static_cast<double*>(target) = number);
        }
        case Kind::Text:
            if (!token.TryText()) wrongKind(type, token);
            return void(*static_cast<std::string*>(target) = std::string(*token.TryText()));
        default:
            throw FormatException("A platform message cannot hold a " + type.name + ".");
    }
}

/// An item of a list of objects is always an object: one that the item fills when it is one, an empty one otherwise.
bool readObjectItem(const TypeInfo& element, void* item, MorePeekableStream& tokens) {
    const bool shared = element.kind == Kind::Shared;
    if (!shared && element.kind != Kind::Record) return false;
    const TypeInfo& objectType = shared ? element.element() : element;
    std::shared_ptr<void> object;
    void* filled = item;
    if (shared) {
        if (!objectType.create) throw FormatException("No " + objectType.name + " can be made.");
        object = objectType.create();
        filled = object.get();
    }
    if (tokens.NextIs(TokenKind::ObjectBegin)) {
        SetFieldsFromDictionary(objectType, filled, tokens);
    } else {
        tokens.SkipValue();
    }
    if (shared) element.setShared(item, object);
    return true;
}

void readList(const TypeInfo& type, void* target, MorePeekableStream& tokens) {
    take(tokens, TokenKind::ArrayBegin, type);
    while (!tokens.NextIs(TokenKind::ArrayEnd)) {
        type.append(target, [&](void* item) {
            if (!readObjectItem(type.element(), item, tokens)) readValue(type.element(), item, tokens);
        });
    }
    tokens.Pop();
}

void readShared(const TypeInfo& type, void* target, MorePeekableStream& tokens) {
    const TypeInfo& element = type.element();
    if (!element.create) throw FormatException("No " + element.name + " can be made.");
    const std::shared_ptr<void> object = element.create();
    SetFieldsFromDictionary(element, object.get(), tokens);
    type.setShared(target, object);
}

void readValue(const TypeInfo& type, void* target, MorePeekableStream& tokens) {
    if (tokens.Peek().IsNull()) {
        tokens.Pop();
        if (type.clear) return type.clear(target);
        // A null number or flag reads as a missing one does: zero.
        if (type.kind == Kind::Bool || type.kind == Kind::Integer) return type.setInteger(target, 0);
        if (type.kind == Kind::Text) static_cast<std::string*>(target)->clear();
        if (type.cppType == &typeid(double)) *static_cast<double*>(target) = 0;
        return;
    }
    switch (type.kind) {
        case Kind::Optional:
            type.clear(target);
            return type.append(target, [&](void* content) { readValue(type.element(), content, tokens); });
        case Kind::List:
            type.clear(target);
            return readList(type, target, tokens);
        case Kind::Shared:
            return readShared(type, target, tokens);
        case Kind::Record:
            return SetFieldsFromDictionary(type, target, tokens);
        default:
            return readPrimitive(type, target, tokens);
    }
}

}  // namespace

std::int64_t GetUtcTime() {
    return engine::Time::UtcMilliseconds();
}

std::string StripFriendCode(const std::string& screenName) {
    const std::size_t plus = screenName.rfind('+');
    return plus == std::string::npos ? screenName : screenName.substr(0, plus);
}

std::string WithFriendCode(const std::string& screenName, const std::string& friendCode) {
    return friendCode.empty() ? screenName : screenName + "+" + friendCode;
}

std::string WithoutFriendCode(const std::string& username) {
    std::size_t end = username.size();
    for (int characters = 0; characters < 5; ++characters) {
        if (end == 0) return username;
        --end;
        // Continuation bytes belong to the character that begins before them.
        while (end > 0 && (static_cast<unsigned char>(username[end]) & 0xC0) == 0x80) --end;
    }
    return username.substr(0, end);
}

void SetFieldsFromDictionary(const TypeInfo& type, void* target, MorePeekableStream& tokens) {
    take(tokens, TokenKind::ObjectBegin, type);
    while (tokens.NextIs(TokenKind::Property)) {
        const engine::MemberInfo* field = type.FindField(tokens.Pop().Name());
        if (!field || !field->CanWrite()) {
            tokens.SkipValue();
            continue;
        }
        field->Write(target, [&](void* member) { readValue(field->type(), member, tokens); });
    }
    take(tokens, TokenKind::ObjectEnd, type);
}

TypedMessagePtr ReadFrame(std::string_view frame) {
    const std::optional<net::Tokens> tokens = net::ReadTokens(frame);
    if (!tokens) {
        engine::Log::Warning("PlatformWebSocket: dropping a frame that is not JSON");
        return nullptr;
    }
    MorePeekableStream stream(tokens->list);
    std::string name = "?";
    try {
        if (!stream.NextIs(TokenKind::ObjectBegin)) throw FormatException("The frame is no object.");
        const int typeAt = stream.PeekUntilName("c");
        const int bodyAt = stream.PeekUntilName("v");
        if (typeAt < 0 || !stream.PeekAhead(typeAt + 1).TryText()) throw FormatException("\"c\" is no text.");
        name = std::string(*stream.PeekAhead(typeAt + 1).TryText());
        const TypeInfo* type = PlatformMessageTypes::GetType(name);
        if (!type) return nullptr;
        if (bodyAt < 0) throw FormatException("\"v\" is missing.");
        MorePeekableStream body(std::span(tokens->list).subspan(bodyAt + 1));
        const std::shared_ptr<void> object = type->create();
        SetFieldsFromDictionary(*type, object.get(), body);
        return {object, static_cast<TypedMessage*>(type->CastTo(engine::TypeOf<TypedMessage>(), object.get()))};
    } catch (const engine::Exception& error) {
        engine::Log::Warning(fmt::format("PlatformWebSocket: dropping a \"{}\" frame: {}", name, error.what()));
        return nullptr;
    }
}

std::shared_ptr<const core::PlatformToken> GetPlatformTokenFromCommandLine() {
    const auto& commandLine = engine::Application::CommandLine();
    if (core::KVRApplication::isMobilePlatform() || commandLine.size() < 2) return nullptr;
    const std::optional<std::string> option = engine::LaunchOptions::Token(commandLine);
    if (!option) return nullptr;
    try {
        return std::make_shared<const core::PlatformToken>(
            JsonHelper::Deserialize<core::PlatformToken>(engine::FromBase64(*option)));
    } catch (...) {
        engine::Log::CurrentException();
        return nullptr;
    }
}

}  // namespace kvr::online::PlatformUtil
