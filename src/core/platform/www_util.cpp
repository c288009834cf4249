/*
 * Reads the status code out of a finished request's headers and builds query strings for GET
 * requests. `GetStatusCode` wraps `TryGetStatusCode` and, when that finds nothing, asks
 * `whyNoStatus` for the message to throw.
 */
#include "core/platform/www_util.h"

#include "core/text/strings.h"
#include "engine/base/exceptions.h"
#include "engine/network/url.h"

namespace kvr::core::WWWUtil {

using namespace engine;

namespace {

std::string whyNoStatus(WebRequest& www) {
    // The checks run from the earliest stage of a request to the latest, so the message names the
    // first one that explains the lack.
    if (!www.IsDone()) return "EngineWebRequest not done";
    if (www.DownloadedBytes() == 0) return "EngineWebRequest could not connect.";
    const std::optional<HttpHeaders> headers = www.ResponseHeaders();
    if (!headers) return "EngineWebRequest.responseHeaders is null";
    std::vector<std::string> names;
    for (const auto& [name, value] : *headers) names.push_back(name);
    return "Unable to find status code in EngineWebRequest headers " + Strings::Join(names, ", ");
}

}  // namespace

std::optional<int> TryGetStatusCode(const WebRequest& www) {
    const std::optional<HttpHeaders> headers = www.ResponseHeaders();
    if (!headers) return std::nullopt;
    const std::vector<std::string> parts = Strings::Split(headers->Find("STATUS").value_or(""), ' ');
    // "HTTP/1.1 200 OK" splits into three parts and gives 200; "HTTP/1.1 200" has only two and
    // gives none.
    return parts.size() > 2 ? Strings::TryParseInt(parts[1]) : std::nullopt;
}

int GetStatusCode(WebRequest& www) {
    if (const std::optional<int> code = TryGetStatusCode(www)) return *code;
    throw InvalidOperationException(whyNoStatus(www));
}

std::string BuildGetQueryURL(const std::string& baseURL,
                             const std::vector<std::pair<std::string, std::string>>& getQueryParams) {
    std::vector<std::string> parts;
    for (const auto& [key, value] : getQueryParams) {
        if (EscapeUrl(key) != key) throw ArgumentException("URL Query param is not escaped correctly: " + key);
        parts.push_back(key + "=" + EscapeUrl(value));
    }
    // `page` = 2 and `sort` = up add "?page=2&sort=up". The "?" is added without looking at
    // `baseURL`, which must therefore not hold a query already.
    return parts.empty() ? baseURL : baseURL + "?" + Strings::Join(parts, "&");
}

}  // namespace kvr::core::WWWUtil
