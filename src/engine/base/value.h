#pragma once

#include <any>
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <variant>
#include <vector>

#include "engine/base/ordered_map.h"

namespace kvr::engine {

/// The one dynamic value: nothing, a flag, a number, a text, a list, a map, or any other C++ value in a box.
/// It remembers its exact type, so a 32-bit integer is no 64-bit integer. Copies are independent of each other.
class Value {
public:
    using List = std::vector<Value>;
    using Map = OrderedMap<std::string, Value>;

    Value() = default;
    Value(std::nullptr_t) {}
    template <std::same_as<bool> T>
    Value(T flag) : held(flag) {}
    Value(std::int32_t number) : held(number) {}
    Value(std::int64_t number) : held(number) {}
    Value(float number) : held(number) {}
    Value(double number) : held(number) {}
    Value(std::string text) : held(std::move(text)) {}
    Value(std::string_view text) : held(std::string(text)) {}
    Value(const char* text) : held(std::string(text)) {}
    Value(List list);
    Value(Map map);

    /// Any value at all. An empty optional is nothing, a filled one is its content, and other types are boxed.
    template <class T>
    static Value Of(T value) {
        if constexpr (isPlain<T> || std::same_as<T, Value> || std::same_as<T, const char*>) {
            return Value(std::move(value));
        } else if constexpr (requires { []<class U>(std::optional<U>&) {}(value); }) {
            return value ? Of(*std::move(value)) : Value();
        } else {
            Value box;
            box.held.emplace<std::any>(std::move(value));
            return box;
        }
    }

    bool IsNull() const { return held.index() == 0; }
    bool IsInteger() const { return Is<std::int32_t>() || Is<std::int64_t>(); }
    bool IsNumber() const { return IsInteger() || Is<float>() || Is<double>(); }
    bool IsBoxed() const { return std::holds_alternative<std::any>(held); }
    /// Null unless the value is boxed.
    const std::any* Box() const { return std::get_if<std::any>(&held); }
    /// The exact type held; `void` for nothing.
    const std::type_info& Type() const;

    template <class T>
    bool Is() const {
        return TryAs<T>() != nullptr;
    }

    /// Null unless exactly a `T` is held.
    template <class T>
    const T* TryAs() const {
        if constexpr (std::same_as<T, List> || std::same_as<T, Map>) {
            const auto* shared = std::get_if<std::shared_ptr<const T>>(&held);
            return shared ? shared->get() : nullptr;
        } else if constexpr (isPlain<T>) {
            return std::get_if<T>(&held);
        } else {
            return std::any_cast<T>(std::get_if<std::any>(&held));
        }
    }

    /// Throws `InvalidCastException` unless exactly a `T` is held.
    template <class T>
    const T& As() const {
        if (const T* value = TryAs<T>()) return *value;
        throwWrongType(typeid(T));
    }

    /// A number of any kind, and an integer of either width; anything else throws `InvalidCastException`.
    double Number() const;
    std::int64_t Integer() const;

    /// The member of a map; nothing when this is no map or has no such member.
    const Value& operator[](const std::string& key) const;

    /// The same type and content. Boxed values are equal to nothing, since their types need not compare.
    bool operator==(const Value& other) const;

    /// Throws `FormatException`, naming line and column, for bad text and for nesting deeper than 128.
    /// Integers within 32 bits come as such, larger ones as 64-bit integers, other numbers as doubles.
    static Value FromJson(std::string_view text);
    /// Throws `NotSupportedException` for a boxed value and for a number that is not finite.
    std::string ToJson(bool pretty = false) const;

private:
    template <class T>
    static constexpr bool isPlain =
        std::same_as<T, bool> || std::same_as<T, std::int32_t> || std::same_as<T, std::int64_t> ||
        std::same_as<T, float> || std::same_as<T, double> || std::same_as<T, std::string> || std::same_as<T, List> ||
        std::same_as<T, Map>;

    [[noreturn]] void throwWrongType(const std::type_info& wanted) const;

    std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string,
                 std::shared_ptr<const List>, std::shared_ptr<const Map>, std::any>
        held;
};

}  // namespace kvr::engine
