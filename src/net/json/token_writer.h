#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/function_ref.h"
#include "engine/base/value.h"

namespace kvr::net {

/// Turns tokens into compact JSON text as they come, and puts the commas between them.
class TokenWriter {
public:
    using Writing = engine::FunctionRef<void()>;

    void ObjectBegin() { begin("{"); }
    void ObjectEnd() { text += '}'; }
    void ArrayBegin() { begin("["); }
    void ArrayEnd() { text += ']'; }

    /// A member of a record, whose name needs no escapes.
    /// It is left out, and the answer is false, when its value is null or writes nothing.
    bool Member(std::string_view name, Writing writeValue);
    /// A member of a record that is written as null when its value is null or writes nothing.
    void NullableMember(std::string_view name, Writing writeValue);
    /// An entry of a map, which keeps a null value. Throws `NotSupportedException` unless the key is a primitive.
    void Entry(Writing writeKey, Writing writeValue);

    void Null() { begin("null"); }
    void Integer(std::int64_t number);
    void Text(std::string_view value);
    /// Throws `NotSupportedException` for a number that is not finite.
    void Primitive(const engine::Value& value) { begin(value.ToJson()); }

    std::string Take() && { return std::move(text); }

private:
    void plainText(std::string_view value);

    void separate() {
        if (!text.empty() && text.back() != '{' && text.back() != '[' && text.back() != ':') text += ',';
    }

    void begin(std::string_view start) {
        separate();
        text += start;
    }

    std::string text;
};

}  // namespace kvr::net
