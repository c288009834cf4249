#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvr::testing {

/// A JSON object that the fixture's servers write member by member, in the order of the calls.
class JsonObject {
public:
    JsonObject();

    JsonObject& Text(std::string_view key, std::string_view value);
    JsonObject& Int(std::string_view key, std::int64_t value);
    JsonObject& Bool(std::string_view key, bool value);
    JsonObject& Object(std::string_view key, const JsonObject& value);
    JsonObject& Array(std::string_view key, const std::vector<JsonObject>& values);
    /// A value given as JSON text; text that is not JSON throws `FormatException`.
    JsonObject& Raw(std::string_view key, std::string_view json);

    std::string Write() const;
    /// As a message: {"name": name, "value": this object}.
    std::string Envelope(std::string_view name) const;
    /// The objects as one JSON array.
    static std::string WriteArray(const std::vector<JsonObject>& values);

private:
    std::shared_ptr<void> object;
};

/// A JSON value that a client sent: members of anything but an object, and values of another kind, read as absent.
class JsonRead {
public:
    /// None for text that is not JSON.
    static std::optional<JsonRead> Parse(std::string_view text);

    JsonRead operator[](std::string_view key) const;
    std::optional<std::string> Text() const;
    /// Only a whole number that fits 64 bits.
    std::optional<std::int64_t> Int() const;
    std::optional<bool> Bool() const;
    bool IsObject() const;
    bool IsNull() const;
    /// The items of an array; none for anything else.
    std::vector<JsonRead> Items() const;
    /// The members of an object, in their order, with their values as JSON text.
    std::vector<std::pair<std::string, std::string>> Members() const;
    std::string Write() const;

private:
    JsonRead() = default;
    std::shared_ptr<const void> value;
};

}  // namespace kvr::testing
