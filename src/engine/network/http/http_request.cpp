/*
 * Encodes form fields into one body; names and values are escaped first, so that a `&` or `=`
 * inside them is not read as a separator.
 */
#include "engine/network/http/http_request.h"

#include "engine/network/url.h"

namespace kvr::engine {
namespace {

constexpr const char* FormContentType = "application/x-www-form-urlencoded";

}  // namespace

void WebForm::AddField(std::string_view name, std::string_view value) {
    if (!data.empty()) data += '&';
    data += EscapeUrl(name) + '=' + EscapeUrl(value);
}

HttpHeaders WebForm::Headers() const {
    return {{"Content-Type", FormContentType}};
}

UploadHandler WebForm::ToUpload() const {
    return {data, FormContentType};
}

}  // namespace kvr::engine
