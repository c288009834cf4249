#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kvr::engine {

/// Escapes a query or form value: a space becomes "+", and all but letters, digits and "-_.*" becomes "%XX".
std::string EscapeUrl(std::string_view text);

/// An absolute address of a server, taken apart.
struct Url {
    /// Spaces and other characters that no address may hold are percent-encoded; existing escapes stay as they are.
    /// None when the text is not such an address.
    static std::optional<Url> Parse(std::string_view text);

    /// Where `reference`, which may be relative, leads from this address.
    std::optional<Url> Resolve(std::string_view reference) const;
    bool SameOrigin(const Url& other) const;
    /// The value of a "Host" header: host and port.
    std::string Authority() const;

    std::string text;
    /// Lower case.
    std::string scheme;
    /// Lower case; an IPv6 address has no brackets.
    std::string host;
    int port = 0;
    /// Path and query.
    std::string target;
};

}  // namespace kvr::engine
