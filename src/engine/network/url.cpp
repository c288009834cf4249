#include "engine/network/url.h"

#include "engine/network/c_handle.h"

#include <curl/curl.h>
#include <fmt/core.h>
#include <boost/algorithm/string/case_conv.hpp>

#include <locale>

namespace kvr::engine {
namespace {

using UrlHandle = CHandle<CURLU, curl_url_cleanup>;

bool isAlphanumeric(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::string percentEncode(std::string_view text, std::string_view keptPunctuation, std::string_view space) {
    std::string encoded;
    for (const char c : text) {
        if (isAlphanumeric(c) || keptPunctuation.find(c) != std::string_view::npos)
            encoded += c;
        else if (c == ' ')
            encoded += space;
        else
            encoded += fmt::format("%{:02X}", static_cast<unsigned char>(c));
    }
    return encoded;
}

bool assign(const UrlHandle& handle, std::string_view address) {
    const std::string legal = percentEncode(address, "-._~:/?#[]@!$&'()*+,;=%", "%20");
    return curl_url_set(handle.get(), CURLUPART_URL, legal.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK;
}

std::string part(const UrlHandle& handle, CURLUPart which) {
    char* value = nullptr;
    if (curl_url_get(handle.get(), which, &value, 0) != CURLUE_OK) return {};
    const CHandle<char, curl_free> release(value);
    return value;
}

int defaultPort(std::string_view scheme) {
    return scheme == "https" || scheme == "wss" ? 443 : 80;
}

std::optional<Url> takeApart(const UrlHandle& handle) {
    Url url;
    url.text = part(handle, CURLUPART_URL);
    url.scheme = part(handle, CURLUPART_SCHEME);
    url.host = boost::algorithm::to_lower_copy(part(handle, CURLUPART_HOST), std::locale::classic());
    if (url.host.empty()) return std::nullopt;
    if (url.host.starts_with('[')) url.host = url.host.substr(1, url.host.size() - 2);

    const std::string port = part(handle, CURLUPART_PORT);
    url.port = port.empty() ? defaultPort(url.scheme) : std::stoi(port);
    const std::string query = part(handle, CURLUPART_QUERY);
    url.target = part(handle, CURLUPART_PATH) + (query.empty() ? "" : "?" + query);
    return url;
}

}  // namespace

std::string EscapeUrl(std::string_view text) {
    return percentEncode(text, "-_.*", "+");
}

std::optional<Url> Url::Parse(std::string_view text) {
    const UrlHandle handle(curl_url());
    return assign(handle, text) ? takeApart(handle) : std::nullopt;
}

std::optional<Url> Url::Resolve(std::string_view reference) const {
    const UrlHandle handle(curl_url());
    return assign(handle, text) && assign(handle, reference) ? takeApart(handle) : std::nullopt;
}

bool Url::SameOrigin(const Url& other) const {
    return scheme == other.scheme && host == other.host && port == other.port;
}

std::string Url::Authority() const {
    const std::string name = host.find(':') == std::string::npos ? host : "[" + host + "]";
    return port == defaultPort(scheme) ? name : fmt::format("{}:{}", name, port);
}

}  // namespace kvr::engine
