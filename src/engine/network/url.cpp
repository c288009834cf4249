#include "engine/network/url.h"

#include <arpa/inet.h>
#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <charconv>

namespace kvr::engine {
namespace {

constexpr int LargestPort = 65535;

/// Characters that a host name never holds, once its escapes are decoded.
constexpr std::string_view HostForbidden = " /\\:#?!@{}[]$'\"^`*<>=;,+&()%";

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isOneOf(char c, std::string_view set) {
    return set.find(c) != std::string_view::npos;
}

bool isAlphanumeric(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char lowered(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string loweredCopy(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), lowered);
    return lower;
}

std::string percentEncode(std::string_view text, std::string_view keptPunctuation, std::string_view space) {
    std::string encoded;
    for (const char c : text) {
        if (isAlphanumeric(c) || isOneOf(c, keptPunctuation))
            encoded += c;
        else if (c == ' ')
            encoded += space;
        else
            encoded += fmt::format("%{:02X}", static_cast<unsigned char>(c));
    }
    return encoded;
}

/// Spaces, controls, non-ASCII bytes and other characters that no address holds become escapes; existing escapes,
/// and stray percent signs, stay as they are.
std::string legalised(std::string_view address) {
    return percentEncode(address, "-._~:/?#[]@!$&'()*+,;=%", "%20");
}

int hexDigit(char c) {
    if (isDigit(c)) return c - '0';
    c = lowered(c);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

std::string percentDecode(std::string_view text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int high = text[i] == '%' && i + 2 < text.size() ? hexDigit(text[i + 1]) : -1;
        const int low = high >= 0 ? hexDigit(text[i + 2]) : -1;
        if (low < 0) {
            decoded += text[i];
            continue;
        }
        decoded += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return decoded;
}

/// An address's parts as they are written (RFC 3986): `scheme://authority path ?query #fragment`.
struct Parts {
    std::string_view scheme;
    std::optional<std::string_view> authority;
    std::string_view path;
    std::optional<std::string_view> query;
    std::optional<std::string_view> fragment;
};

std::string_view schemeOf(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || isDigit(text[0]) || isOneOf(text[0], "+-.")) return {};
    const std::string_view scheme = text.substr(0, colon);
    const bool valid = std::ranges::all_of(scheme, [](char c) { return isAlphanumeric(c) || isOneOf(c, "+-."); });
    return valid ? scheme : std::string_view{};
}

Parts split(std::string_view text) {
    Parts parts;
    parts.scheme = schemeOf(text);
    if (!parts.scheme.empty()) text.remove_prefix(parts.scheme.size() + 1);
    if (const std::size_t hash = text.find('#'); hash != std::string_view::npos) {
        parts.fragment = text.substr(hash + 1);
        text = text.substr(0, hash);
    }
    if (const std::size_t question = text.find('?'); question != std::string_view::npos) {
        parts.query = text.substr(question + 1);
        text = text.substr(0, question);
    }
    if (text.starts_with("//")) {
        const std::size_t end = text.find('/', 2);
        parts.authority = text.substr(2, end == std::string_view::npos ? end : end - 2);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end);
    }
    parts.path = text;
    return parts;
}

/// Takes out the "." and ".." segments (RFC 3986, 5.2.4); a ".." never climbs above the root.
std::string withoutDotSegments(std::string_view path) {
    std::string output;
    while (!path.empty()) {
        if (path.starts_with("../") || path.starts_with("./")) {
            path.remove_prefix(path.find('/') + 1);
        } else if (path.starts_with("/./") || path == "/.") {
            path = path.size() == 2 ? "/" : path.substr(2);
        } else if (path.starts_with("/../") || path == "/..") {
            path = path.size() == 3 ? "/" : path.substr(3);
            output.erase(std::min(output.size(), output.rfind('/')));
        } else if (path == "." || path == "..") {
            path = {};
        } else {
            const std::size_t next = path.find('/', 1);
            output += path.substr(0, next);
            path = next == std::string_view::npos ? std::string_view{} : path.substr(next);
        }
    }
    return output;
}

int defaultPort(std::string_view scheme) {
    return scheme == "https" || scheme == "wss" ? 443 : 80;
}

/// A port of digits only, leading zeros allowed; none written means the scheme's own.
std::optional<int> portOf(std::string_view text, std::string_view scheme) {
    if (text.empty()) return defaultPort(scheme);
    if (!std::ranges::all_of(text, isDigit)) return std::nullopt;
    text.remove_prefix(std::min(text.find_first_not_of('0'), text.size() - 1));
    int port = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    if (error != std::errc{} || port > LargestPort) return std::nullopt;
    return port;
}

struct Host {
    /// As the address's text gives it.
    std::string written;
    std::string name;
};

bool isZoneCharacter(char c) {
    return isAlphanumeric(c) || isOneOf(c, "-._~");
}

/// The inside of brackets: an IPv6 address, perhaps with a zone ("%25eth0"), which the name leaves out, as the "Host"
/// header must.
std::optional<Host> ipv6Host(std::string_view inside) {
    const std::size_t percent = inside.find('%');
    const std::string address = loweredCopy(inside.substr(0, percent));
    in6_addr binary{};
    if (inet_pton(AF_INET6, address.c_str(), &binary) != 1) return std::nullopt;

    Host host{.written = "[" + std::string(inside.substr(0, percent)), .name = address};
    if (percent != std::string_view::npos) {
        std::string_view zone = inside.substr(percent + 1);
        if (zone.starts_with("25")) zone.remove_prefix(2);
        if (zone.empty() || !std::ranges::all_of(zone, isZoneCharacter)) return std::nullopt;
        host.written += "%25" + std::string(zone);
    }
    host.written += "]";
    return host;
}

/// An IPv4 address in any of the forms that name look-ups accept ("0x7f.1", "2130706433"), written the usual way, so
/// that one address has one host.
std::optional<std::string> ipv4Address(const std::string& name) {
    in_addr binary{};
    if (inet_aton(name.c_str(), &binary) == 0) return std::nullopt;
    std::array<char, INET_ADDRSTRLEN> written{};
    return inet_ntop(AF_INET, &binary, written.data(), written.size());
}

/// A registered name or IPv4 address, its escapes decoded.
std::optional<Host> namedHost(std::string_view text) {
    const std::string name = percentDecode(text);
    const bool valid = !name.empty() && std::ranges::none_of(name, [](char c) {
        return static_cast<unsigned char>(c) < ' ' || c == 0x7f || isOneOf(c, HostForbidden);
    });
    if (!valid) return std::nullopt;
    if (const auto address = ipv4Address(name)) return Host{.written = *address, .name = *address};
    return Host{.written = name, .name = loweredCopy(name)};
}

struct Authority {
    std::string written;
    std::string host;
    int port = 0;
};

/// `user@host:port`; the user part is kept in the text but has no say in the host.
std::optional<Authority> authorityOf(std::string_view text, std::string_view scheme) {
    std::string_view userInfo;
    if (const std::size_t at = text.find('@'); at != std::string_view::npos) {
        userInfo = text.substr(0, at + 1);
        text.remove_prefix(at + 1);
    }

    std::optional<Host> host;
    std::string_view afterHost;
    if (text.starts_with('[')) {
        const std::size_t close = text.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        host = ipv6Host(text.substr(1, close - 1));
        afterHost = text.substr(close + 1);
    } else {
        const std::size_t colon = std::min(text.find(':'), text.size());
        host = namedHost(text.substr(0, colon));
        afterHost = text.substr(colon);
    }
    if (!host || (!afterHost.empty() && !afterHost.starts_with(':'))) return std::nullopt;

    const std::string_view portText = afterHost.empty() ? afterHost : afterHost.substr(1);
    const std::optional<int> port = portOf(portText, scheme);
    if (!port) return std::nullopt;
    return Authority{
        .written = std::string(userInfo) + host->written + (portText.empty() ? "" : fmt::format(":{}", *port)),
        .host = host->name,
        .port = *port,
    };
}

/// Puts together an absolute address of a server, with its path already free of dot segments.
std::optional<Url> assemble(std::string_view scheme, std::string_view authorityText, std::string path,
                            std::optional<std::string_view> query, std::optional<std::string_view> fragment) {
    if (scheme.empty()) return std::nullopt;
    Url url;
    url.scheme = loweredCopy(scheme);
    const std::optional<Authority> authority = authorityOf(authorityText, url.scheme);
    if (!authority) return std::nullopt;
    url.host = authority->host;
    url.port = authority->port;

    if (path.empty()) path = "/";
    url.target = path;
    if (query && !query->empty()) url.target += "?" + std::string(*query);
    url.text = url.scheme + "://" + authority->written + url.target;
    if (fragment && !fragment->empty()) url.text += "#" + std::string(*fragment);
    return url;
}

std::optional<Url> parseLegal(std::string_view text) {
    const Parts parts = split(text);
    if (parts.scheme.empty() || !parts.authority) return std::nullopt;
    return assemble(parts.scheme, *parts.authority, withoutDotSegments(parts.path), parts.query, parts.fragment);
}

/// All of a path up to its last slash; a base's path is never empty.
std::string_view directoryOf(std::string_view path) {
    return path.substr(0, path.rfind('/') + 1);
}

}  // namespace

std::string EscapeUrl(std::string_view text) {
    return percentEncode(text, "-_.*", "+");
}

std::optional<Url> Url::Parse(std::string_view text) {
    return parseLegal(legalised(text));
}

std::optional<Url> Url::Resolve(std::string_view reference) const {
    const std::string legal = legalised(reference);
    const Parts to = split(legal);
    if (!to.scheme.empty()) return parseLegal(legal);

    const Parts from = split(text);
    if (!from.authority) return std::nullopt;
    if (to.authority) return assemble(from.scheme, *to.authority, withoutDotSegments(to.path), to.query, to.fragment);
    if (to.path.empty())
        return assemble(from.scheme, *from.authority, std::string(from.path), to.query ? to.query : from.query,
                        to.fragment);
    const std::string merged =
        to.path.starts_with('/') ? std::string(to.path) : std::string(directoryOf(from.path)) + std::string(to.path);
    return assemble(from.scheme, *from.authority, withoutDotSegments(merged), to.query, to.fragment);
}

bool Url::SameOrigin(const Url& other) const {
    return scheme == other.scheme && host == other.host && port == other.port;
}

std::string Url::Authority() const {
    const std::string name = host.find(':') == std::string::npos ? host : "[" + host + "]";
    return port == defaultPort(scheme) ? name : fmt::format("{}:{}", name, port);
}

}  // namespace kvr::engine
