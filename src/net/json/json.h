#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "net/json/message_marks.h"
#include "net/json/payload.h"

/// The message codec, for any thread. A class travels as its described fields, in the order of their description.
///
/// Reading answers nothing for text that is not JSON, and throws for JSON of the wrong shape: a caller that takes
/// text from outside treats both as a failure.
namespace kvr::net::JSON {

std::string ToJSON(const engine::TypeInfo& type, const void* value, bool pretty);
/// False, with `target` unchanged, for text that is not JSON.
bool TryDeserialize(std::string_view text, const engine::TypeInfo& type, void* target);

template <class T>
std::string ToJSON(const T& value, bool pretty = false) {
    return ToJSON(engine::TypeOf<T>(), &value, pretty);
}

/// Reads a value: a map, a list, a record.
template <class T>
std::optional<T> TryDeserialize(std::string_view text) {
    T value{};
    return TryDeserialize(text, engine::TypeOf<T>(), &value) ? std::optional<T>(std::move(value)) : std::nullopt;
}

/// Reads an object of class `T`, or of the class derived from it that the text names.
template <class T>
std::shared_ptr<T> Deserialize(std::string_view text) {
    return TryDeserialize<std::shared_ptr<T>>(text).value_or(nullptr);
}

/// Reads whatever the text is: the message that it names, or else a `Value`.
Payload Deserialize(std::string_view text);

/// A number, a flag or a text that was read already, as the codec reads it into a field of that class: a number may
/// come as a text or, for an integer, as a whole number with a decimal point. A value that the class cannot hold
/// throws.
void ReadAs(const engine::Value& value, const engine::TypeInfo& type, void* target);
template <class T>
T ReadAs(const engine::Value& value) {
    T read{};
    ReadAs(value, engine::TypeOf<T>(), &read);
    return read;
}

}  // namespace kvr::net::JSON
