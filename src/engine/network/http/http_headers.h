#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kvr::engine {

/// HTTP header fields in the order in which they were first set. Names match in any case.
class HttpHeaders {
public:
    using Field = std::pair<std::string, std::string>;

    HttpHeaders() = default;
    HttpHeaders(std::initializer_list<Field> initial);

    /// Replaces a field of the same name. Throws `ArgumentException` for a name or value that could break out of its
    /// line.
    void Set(std::string name, std::string value);
    /// Takes a "Name: value" line of a peer's. Repeated fields are joined by commas; a line that is no field is
    /// ignored.
    void AddLine(std::string_view line);
    std::optional<std::string> Find(std::string_view name) const;

    bool empty() const { return fields.empty(); }
    auto begin() const { return fields.begin(); }
    auto end() const { return fields.end(); }

private:
    std::vector<Field> fields;
};

}  // namespace kvr::engine
