#pragma once

#include <string>
#include <string_view>

#include "net/json/json.h"

/// The account platform's JSON: plain objects by their wire keys, without the message codec's envelope.
namespace kvr::online::JsonHelper {

template <class T>
std::string Serialize(const T& value) {
    return net::JSON::ToJSON(value);
}

/// For the socket's frames and the platform's request bodies. What is no field, such as whether a message needs
/// authentication, is never written.
template <class T>
std::string SerializeApi(const T& value) {
    return Serialize(value);
}

/// Throws `FormatException` for text that is not JSON, as for JSON of the wrong shape.
template <class T>
T Deserialize(std::string_view text) {
    std::optional<T> value = net::JSON::TryDeserialize<T>(text);
    if (!value) throw engine::FormatException("The text is not JSON.");
    return std::move(*value);
}

}  // namespace kvr::online::JsonHelper
