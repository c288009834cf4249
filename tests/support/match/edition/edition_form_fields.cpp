/*
 * Looks fields up in URL-encoded text by walking its "&"-separated pairs; a request's target is
 * first cut after its "?", so that both lookups share one walk and one unescaping.
 */
#include "support/match/edition/edition_form_fields.h"

#include <cctype>

namespace kvr::testing {
namespace {

std::string unescaped(std::string_view text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            plain += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
                   std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            // Both characters were checked to be hexadecimal digits, so stoi cannot throw here.
            // "%2B" gives the byte 43, a "+" that is not read again as a space.
            plain += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

}  // namespace

std::optional<std::string> FormField(std::string_view fields, std::string_view name) {
    while (!fields.empty()) {
        const std::size_t end = fields.find('&');
        const std::string_view pair = fields.substr(0, end);
        // The "=" keeps "game" from matching "gameID=7". The name is compared with the text as
        // sent, escapes included, and the first match wins.
        if (pair.starts_with(std::string(name) + "=")) return unescaped(pair.substr(name.size() + 1));
        if (end == std::string_view::npos) break;
        fields.remove_prefix(end + 1);
    }
    return std::nullopt;
}

std::optional<std::string> QueryParameter(std::string_view target, std::string_view name) {
    const std::size_t query = target.find('?');
    if (query == std::string_view::npos) return std::nullopt;
    return FormField(target.substr(query + 1), name);
}

}  // namespace kvr::testing
