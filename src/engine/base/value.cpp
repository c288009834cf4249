/*
 * Converts dynamic values to and from JSON and gives checked access to what they hold. Boost.JSON
 * parses a text into its own tree, which is then copied recursively into `Value`; writing walks
 * the `Value` recursively without such a tree. Lists and maps sit behind shared pointers to
 * constant content, so copying a `Value` shares them and yet no copy can change another.
 */
#include "engine/base/value.h"

#include <fmt/core.h>

#include <algorithm>
#include <boost/json.hpp>
#include <cmath>

#include "engine/base/type_names.h"

namespace kvr::engine {
namespace {

namespace json = boost::json;

// The phrases are worded to fit into the sentence that `throwWrongType` builds.
std::string nameOf(const std::type_info& type) {
    if (type == typeid(void)) return "nothing";
    if (type == typeid(std::string)) return "a text";
    if (type == typeid(bool)) return "true or false";
    if (type == typeid(Value::List)) return "a list";
    if (type == typeid(Value::Map)) return "a map";
    return "a value of type " + SimpleNameOf(type);
}

Value fromParsed(const json::value& parsed) {
    if (const bool* flag = parsed.if_bool()) return *flag;
    if (const std::int64_t* number = parsed.if_int64()) {
        // 2147483647 still comes as 32 bits, 2147483648 as 64.
        return std::in_range<std::int32_t>(*number) ? Value(static_cast<std::int32_t>(*number)) : Value(*number);
    }
    // Doubles get here, and so do unsigned integers too large for 64 signed bits, which may lose
    // their last digits.
    if (parsed.is_number()) return parsed.to_number<double>();
    if (const json::string* text = parsed.if_string()) return std::string(*text);
    if (const json::array* items = parsed.if_array()) {
        Value::List list;
        for (const json::value& item : *items) list.push_back(fromParsed(item));
        return list;
    }
    if (const json::object* members = parsed.if_object()) {
        Value::Map map;
        for (const auto& member : *members) map.insert_or_assign(member.key(), fromParsed(member.value()));
        return map;
    }
    // What remains is JSON's null.
    return {};
}

/// Lays out by hand what Boost.JSON cannot: indentation, and numbers in their shortest plain form.
class JsonWriter {
public:
    explicit JsonWriter(bool pretty) : pretty(pretty) {}

    void Write(const Value& value) {
        if (const auto* list = value.TryAs<Value::List>()) {
            writeAll('[', *list, ']', [&](const Value& item) { Write(item); });
        } else if (const auto* map = value.TryAs<Value::Map>()) {
            writeAll('{', *map, '}', [&](const auto& member) {
                // Serializing the key adds the quotes and escapes what needs it.
                text += json::serialize(json::string_view(member.first)) + (pretty ? ": " : ":");
                Write(member.second);
            });
        } else {
            text += primitive(value);
        }
    }

    std::string text;

private:
    static std::string primitive(const Value& value) {
        if (value.IsNull()) return "null";
        if (const auto* flag = value.TryAs<bool>()) return *flag ? "true" : "false";
        if (const auto* string = value.TryAs<std::string>()) return json::serialize(json::string_view(*string));
        if (value.IsInteger()) return std::to_string(value.Integer());
        // `IsNumber` is asked first, because `Number` would throw `InvalidCastException` for a
        // boxed value.
        if (!value.IsNumber() || !std::isfinite(value.Number())) {
            throw NotSupportedException("JSON cannot hold this: " + nameOf(value.Type()));
        }
        // A float is formatted as a float, so that 0.1F is written as 0.1 and not as
        // 0.10000000149011612.
        return value.Is<float>() ? fmt::format("{}", value.As<float>()) : fmt::format("{}", value.Number());
    }

    void writeAll(char open, const auto& items, char close, auto writeItem) {
        text += open;
        ++depth;
        const char* separator = "";
        for (const auto& item : items) {
            // Yields the empty text before the first item and a comma before the others.
            text += std::exchange(separator, ",");
            newLine();
            writeItem(item);
        }
        --depth;
        // Comes after the depth is lowered, so the closing bracket lines up with the line that
        // opened it; an empty list stays "[]".
        if (!items.empty()) newLine();
        text += close;
    }

    void newLine() {
        if (pretty) text.append("\n").append(depth * 4, ' ');
    }

    bool pretty;
    std::size_t depth = 0;
};

}  // namespace

Value::Value(List list) : held(std::make_shared<const List>(std::move(list))) {}

Value::Value(Map map) : held(std::make_shared<const Map>(std::move(map))) {}

const std::type_info& Value::Type() const {
    // Lists and maps are named by their own type, not by the shared pointer that holds them, and a
    // box by its content.
    if (IsNull()) return typeid(void);
    if (Is<List>()) return typeid(List);
    if (Is<Map>()) return typeid(Map);
    if (IsBoxed()) return std::get<std::any>(held).type();
    return std::visit([](const auto& plain) -> const std::type_info& { return typeid(plain); }, held);
}

double Value::Number() const {
    if (IsInteger()) return static_cast<double>(Integer());
    return Is<float>() ? As<float>() : As<double>();
}

std::int64_t Value::Integer() const {
    // Anything that is not an integer fails in the second `As`, so the exception speaks of the
    // 32-bit type.
    return Is<std::int64_t>() ? As<std::int64_t>() : As<std::int32_t>();
}

const Value& Value::operator[](const std::string& key) const {
    // Static, so that the reference returned for a missing member stays valid and look-ups can be
    // chained: `value["a"]["b"]` is nothing when "a" is absent.
    static const Value nothing;
    const Value* member = Is<Map>() ? As<Map>().TryGet(key) : nullptr;
    return member ? *member : nothing;
}

bool Value::operator==(const Value& other) const {
    // Comparing the index first keeps a 32-bit 1 from equalling a 64-bit 1, and lets the lines
    // below read `other` as the same type.
    if (held.index() != other.held.index() || IsBoxed()) return false;
    if (Is<List>()) return As<List>() == other.As<List>();
    if (Is<Map>()) return As<Map>() == other.As<Map>();
    if (Is<std::string>()) return As<std::string>() == other.As<std::string>();
    if (Is<bool>()) return As<bool>() == other.As<bool>();
    return IsNull() || (IsInteger() ? Integer() == other.Integer() : Number() == other.Number());
}

Value Value::FromJson(std::string_view text) {
    // A UTF-8 byte order mark is no part of JSON, and the parser would reject it.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    json::parse_options options;
    options.max_depth = 128;
    // Holds the parsed tree, so it is declared before the parser in order to outlive it.
    // `fromParsed` copies everything out before both go.
    json::monotonic_resource memory;
    json::parser parser({}, options);
    parser.reset(&memory);
    json::error_code error;
    const std::string_view read = text.substr(0, parser.write(text.data(), text.size(), error));
    if (error) {
        throw FormatException(fmt::format("line {}, column {}: {}", std::ranges::count(read, '\n') + 1,
                                          read.size() - read.rfind('\n'), error.message()));
    }
    return fromParsed(parser.release());
}

std::string Value::ToJson(bool pretty) const {
    JsonWriter writer(pretty);
    writer.Write(*this);
    return std::move(writer.text);
}

void Value::throwWrongType(const std::type_info& wanted) const {
    throw InvalidCastException("Expected " + nameOf(wanted) + " but found " + nameOf(Type()) + ".");
}

}  // namespace kvr::engine
