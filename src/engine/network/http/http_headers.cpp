/*
 * Stores header fields so that a name occurs once, compared without regard to case. Set refuses a
 * malformed field with an exception, while AddLine, which takes a peer's lines, checks first and
 * drops it, then stores the rest through Set.
 */
#include "engine/network/http/http_headers.h"

#include "engine/base/exceptions.h"

#include <boost/algorithm/string/predicate.hpp>
#include <boost/algorithm/string/trim.hpp>

#include <algorithm>
#include <locale>

namespace kvr::engine {
namespace {

bool isField(std::string_view name, std::string_view value) {
    // Bytes above 126 fail here whether char is signed or not. A line break in a name or value
    // would start a new header line.
    const auto fitsName = [](char c) { return c > ' ' && c < 127 && c != ':' && c != ';'; };
    const auto fitsValue = [](char c) { return c != '\r' && c != '\n' && c != '\0'; };
    return !name.empty() && std::ranges::all_of(name, fitsName) && std::ranges::all_of(value, fitsValue);
}

// The predicate keeps only a view of `name`, which must outlive the search.
auto named(std::string_view name) {
    return [name](const HttpHeaders::Field& field) {
        return boost::algorithm::iequals(field.first, name, std::locale::classic());
    };
}

}  // namespace

HttpHeaders::HttpHeaders(std::initializer_list<Field> initial) {
    for (const auto& [name, value] : initial) Set(name, value);
}

void HttpHeaders::Set(std::string name, std::string value) {
    if (!isField(name, value))
        throw ArgumentException("The header \"" + name + "\" holds a character that is not allowed.");
    if (const auto existing = std::ranges::find_if(fields, named(name)); existing != fields.end())
        existing->second = std::move(value);
    else
        fields.emplace_back(std::move(name), std::move(value));
}

void HttpHeaders::AddLine(std::string_view line) {
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return;
    const std::string name(line.substr(0, colon));
    const std::string value = boost::algorithm::trim_copy(std::string(line.substr(colon + 1)), std::locale::classic());
    if (!isField(name, value)) return;
    const auto earlier = Find(name);
    // "Vary: a" followed by "vary: b" leaves one field, "Vary" with "a,b": the first spelling and
    // position stay.
    Set(name, earlier ? *earlier + "," + value : value);
}

std::optional<std::string> HttpHeaders::Find(std::string_view name) const {
    const auto field = std::ranges::find_if(fields, named(name));
    return field == fields.end() ? std::nullopt : std::optional(field->second);
}

}  // namespace kvr::engine
