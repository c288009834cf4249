/*
 * Builds JSON text in one growing string. Values are written by callbacks, and the members inspect
 * what a callback appended to decide whether to keep it, replace it or cut it off again. Commas
 * depend on the last character written, so cutting back to an earlier length restores the right
 * state.
 */
#include "net/json/token_writer.h"

#include <charconv>

#include "engine/base/exceptions.h"

namespace kvr::net {
namespace {

bool needsEscapes(std::string_view value) {
    // No early exit, so that the compiler tests many bytes at a time.
    unsigned char found = 0;
    for (const unsigned char byte : value) found |= (byte < ' ') | (byte == '"') | (byte == '\\');
    return found;
}

}  // namespace

bool TokenWriter::Member(std::string_view name, Writing writeValue) {
    const std::size_t start = text.size();
    plainText(name);
    text += ':';
    const std::size_t valueStart = text.size();
    writeValue();
    // No comma follows a colon, so the value begins exactly at valueStart. Of all JSON values only
    // null starts with n.
    const bool absent = text.size() == valueStart || text[valueStart] == 'n';
    if (absent) text.resize(start);
    return !absent;
}

void TokenWriter::NullableMember(std::string_view name, Writing writeValue) {
    plainText(name);
    text += ':';
    const std::size_t valueStart = text.size();
    writeValue();
    if (text.size() == valueStart) Null();
}

void TokenWriter::Entry(Writing writeKey, Writing writeValue) {
    const std::size_t start = text.size();
    writeKey();
    // The key may have been given a comma first. After {"a":1 the key 5 arrives as ,5 and the
    // quotes go around the number alone, giving ,"5".
    const std::size_t keyStart = text.find_first_not_of(',', start);
    if (keyStart == std::string::npos || text[keyStart] == '{' || text[keyStart] == '[' || text[keyStart] == 'n') {
        throw engine::NotSupportedException("A key in JSON must be a text, a number or a flag.");
    }
    if (text[keyStart] != '"') text.insert(keyStart, 1, '"') += '"';
    text += ':';
    writeValue();
    // A written value cannot end in a bare colon, so one here means that nothing was written, and
    // the whole entry goes, its comma included.
    if (text.back() == ':') text.resize(start);
}

void TokenWriter::Integer(std::int64_t number) {
    // The longest number, -9223372036854775808, takes exactly 20 characters.
    char digits[20];
    begin({digits, std::to_chars(std::begin(digits), std::end(digits), number).ptr});
}

void TokenWriter::Text(std::string_view value) {
    needsEscapes(value) ? Primitive(value) : plainText(value);
}

void TokenWriter::plainText(std::string_view value) {
    separate();
    text += '"';
    text += value;
    text += '"';
}

}  // namespace kvr::net
