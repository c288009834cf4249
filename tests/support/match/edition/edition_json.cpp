/*
 * Wraps Boost.JSON behind two types whose header holds only untyped pointers, so that their users
 * need not include the library. JsonObject is filled by chained calls, each changing the one held
 * object and returning itself, and is then written out. JsonRead starts from Parse and steps down
 * by key or item, each step holding its own copy. A missing member holds no pointer, which valueOf
 * turns into JSON null, so lookups chain without checks.
 */
#include "support/match/edition/edition_json.h"

#include <boost/json.hpp>

#include "engine/base/exceptions.h"

namespace kvr::testing {

namespace json = boost::json;

namespace {

// The cast relies on the constructor, which alone sets the pointer, having made a json::object. A
// copy of a JsonObject shares that pointer, so writing to the copy changes the first one too.
json::object& objectOf(const std::shared_ptr<void>& held) {
    return *static_cast<json::object*>(held.get());
}

const json::value& valueOf(const std::shared_ptr<const void>& held) {
    // Static, so that the reference returned for an absent value outlives the call.
    static const json::value none;
    return held ? *static_cast<const json::value*>(held.get()) : none;
}

}  // namespace

JsonObject::JsonObject() : object(std::make_shared<json::object>()) {}

JsonObject& JsonObject::Text(std::string_view key, std::string_view value) {
    // Setting a key again replaces its value and keeps its place in the order.
    objectOf(object)[key] = json::string(value);
    return *this;
}

JsonObject& JsonObject::Int(std::string_view key, std::int64_t value) {
    objectOf(object)[key] = value;
    return *this;
}

JsonObject& JsonObject::Bool(std::string_view key, bool value) {
    objectOf(object)[key] = value;
    return *this;
}

JsonObject& JsonObject::Object(std::string_view key, const JsonObject& value) {
    // The members are copied in, so later changes to the given object do not show here.
    objectOf(object)[key] = objectOf(value.object);
    return *this;
}

JsonObject& JsonObject::Array(std::string_view key, const std::vector<JsonObject>& values) {
    json::array array;
    for (const JsonObject& value : values) array.push_back(objectOf(value.object));
    objectOf(object)[key] = std::move(array);
    return *this;
}

JsonObject& JsonObject::Raw(std::string_view key, std::string_view text) {
    json::error_code error;
    // Parsed before the key is touched, so that a failure leaves the object as it was.
    json::value parsed = json::parse(text, error);
    if (error) throw engine::FormatException("Not JSON: " + std::string(text));
    objectOf(object)[key] = std::move(parsed);
    return *this;
}

std::string JsonObject::Write() const {
    return json::serialize(objectOf(object));
}

std::string JsonObject::Envelope(std::string_view name) const {
    json::object envelope;
    envelope["name"] = json::string(name);
    envelope["value"] = objectOf(object);
    return json::serialize(envelope);
}

std::string JsonObject::WriteArray(const std::vector<JsonObject>& values) {
    json::array array;
    for (const JsonObject& value : values) array.push_back(objectOf(value.object));
    return json::serialize(array);
}

std::optional<JsonRead> JsonRead::Parse(std::string_view text) {
    json::error_code error;
    // With an error code, bad text is reported instead of thrown. The whole text has to be one
    // value, so "1 2" gives none.
    json::value parsed = json::parse(text, error);
    if (error) return std::nullopt;
    JsonRead read;
    read.value = std::make_shared<const json::value>(std::move(parsed));
    return read;
}

JsonRead JsonRead::operator[](std::string_view key) const {
    JsonRead member;
    if (const auto* object = valueOf(value).if_object()) {
        // Copied out, so that the member stays valid after the value it came from is gone.
        if (const auto* found = object->if_contains(key)) member.value = std::make_shared<const json::value>(*found);
    }
    return member;
}

std::optional<std::string> JsonRead::Text() const {
    if (const auto* text = valueOf(value).if_string()) return std::string(*text);
    return std::nullopt;
}

std::optional<std::int64_t> JsonRead::Int() const {
    const json::value& held = valueOf(value);
    if (const auto* number = held.if_int64()) return *number;
    // The parser gives a whole number as int64 where it fits and as uint64 above that, so
    // 9223372036854775808 ends as none. So do 1.5 and 1e3, which it reads as doubles.
    if (const auto* number = held.if_uint64(); number && *number <= INT64_MAX)
        return static_cast<std::int64_t>(*number);
    return std::nullopt;
}

std::optional<bool> JsonRead::Bool() const {
    if (const auto* flag = valueOf(value).if_bool()) return *flag;
    return std::nullopt;
}

bool JsonRead::IsObject() const {
    return valueOf(value).is_object();
}

bool JsonRead::IsNull() const {
    // Also true for an absent member, since valueOf gives null for both.
    return valueOf(value).is_null();
}

std::vector<JsonRead> JsonRead::Items() const {
    std::vector<JsonRead> items;
    if (const auto* array = valueOf(value).if_array()) {
        for (const json::value& item : *array) {
            JsonRead read;
            read.value = std::make_shared<const json::value>(item);
            items.push_back(std::move(read));
        }
    }
    return items;
}

std::vector<std::pair<std::string, std::string>> JsonRead::Members() const {
    std::vector<std::pair<std::string, std::string>> members;
    if (const auto* object = valueOf(value).if_object()) {
        // Values are serialized, so a string keeps its quotes: {"a":"b"} gives the key a with the
        // three characters "b".
        for (const auto& member : *object)
            members.emplace_back(std::string(member.key()), json::serialize(member.value()));
    }
    return members;
}

std::string JsonRead::Write() const {
    return json::serialize(valueOf(value));
}

}  // namespace kvr::testing
