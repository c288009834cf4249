#include "engine/network/http/http_transfer.h"

#include "engine/network/c_handle.h"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <utility>

namespace kvr::engine {
namespace {

constexpr std::chrono::milliseconds LongestPoll{1000};

/// Runs at the first request, not at launch.
void initialiseCurl() {
    static const CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (result != CURLE_OK) throw WebException(curl_easy_strerror(result));
}

HttpResponseHead parseStatusLine(std::string_view line) {
    constexpr std::size_t CodeAndSpace = 4;
    HttpResponseHead head;
    const std::string_view rest = line.substr(line.find(' ') + 1);
    std::from_chars(rest.data(), rest.data() + rest.size(), head.status);
    const std::string_view reason = rest.substr(std::min(CodeAndSpace, rest.size()));
    head.reason = reason.substr(0, reason.find('\r'));
    return head;
}

HttpTransfer& transferOf(void* self) {
    return *static_cast<HttpTransfer*>(self);
}

}  // namespace

struct HttpTransfer::Handles {
    ~Handles() { curl_multi_remove_handle(multi.get(), easy.get()); }

    void Set(CURLoption option, auto value) {
        const CURLcode result = curl_easy_setopt(easy.get(), option, value);
        if (result != CURLE_OK) throw WebException(curl_easy_strerror(result));
    }

    void AddHeader(const std::string& line) { headers.reset(curl_slist_append(headers.release(), line.c_str())); }

    char errorText[CURL_ERROR_SIZE] = {};
    CHandle<curl_slist, curl_slist_free_all> headers;
    CHandle<CURLM, curl_multi_cleanup> multi{curl_multi_init()};
    CHandle<CURL, curl_easy_cleanup> easy{curl_easy_init()};
};

HttpTransfer::HttpTransfer(const Url& url, const HttpRequest& request, std::stop_token stop,
                           HttpResponse::UploadObserver onUpload)
    : tls(request.tls, url.host), timeout(request.timeout), stop(std::move(stop)), onUpload(std::move(onUpload)) {
    initialiseCurl();
    curl = std::make_unique<Handles>();
    setUpConnection(url);
    setUpMessage(request);
    setUpCallbacks();
    curl_multi_add_handle(curl->multi.get(), curl->easy.get());
}

HttpTransfer::~HttpTransfer() = default;

void HttpTransfer::setUpConnection(const Url& url) {
    curl->Set(CURLOPT_URL, url.text.c_str());
    curl->Set(CURLOPT_PROTOCOLS_STR, "http,https");
    curl->Set(CURLOPT_ERRORBUFFER, curl->errorText);
    curl->Set(CURLOPT_NOSIGNAL, 1L);
    curl->Set(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    // Otherwise an abandoned transfer waits for its name look-up to end.
    curl->Set(CURLOPT_QUICK_EXIT, 1L);

    // The policy brings the trusted roots and checks the host name, so that a caller's validator has the last word on
    // both.
    curl->Set(CURLOPT_CAINFO, nullptr);
    curl->Set(CURLOPT_CAPATH, nullptr);
    curl->Set(CURLOPT_SSL_VERIFYHOST, 0L);
    curl->Set(CURLOPT_SSL_CTX_DATA, &tls);
    curl->Set(
        CURLOPT_SSL_CTX_FUNCTION, +[](CURL*, void* context, void* policy) {
            static_cast<TlsPolicy*>(policy)->ApplyTo(*static_cast<ssl_ctx_st*>(context));
            return CURLE_OK;
        });
}

void HttpTransfer::setUpMessage(const HttpRequest& request) {
    const std::string& method = request.method;
    if (method.empty() || !std::ranges::all_of(method, [](char c) { return c > ' ' && c < 127; }))
        throw WebException("Malformed request method");
    curl->Set(CURLOPT_CUSTOMREQUEST, method.c_str());
    if (method == "HEAD") curl->Set(CURLOPT_NOBODY, 1L);

    HttpHeaders headers = request.headers;
    if (request.uploadHandler || method == "POST" || method == "PUT") {
        const UploadHandler empty;
        const UploadHandler& upload = request.uploadHandler ? *request.uploadHandler : empty;
        curl->Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(upload.data.size()));
        curl->Set(CURLOPT_COPYPOSTFIELDS, upload.data.c_str());
        if (!upload.contentType.empty() && !headers.Find("Content-Type"))
            headers.Set("Content-Type", upload.contentType);
    }

    // To libcurl "Name;" is a header with an empty value, and "Name:" is one of its own to leave out.
    for (const auto& [name, value] : headers) curl->AddHeader(value.empty() ? name + ";" : name + ": " + value);
    if (!headers.Find("Content-Type")) curl->AddHeader("Content-Type:");
    curl->AddHeader("Expect:");
    curl->Set(CURLOPT_HTTPHEADER, curl->headers.get());
}

void HttpTransfer::setUpCallbacks() {
    curl->Set(CURLOPT_HEADERDATA, this);
    curl->Set(
        CURLOPT_HEADERFUNCTION, +[](char* line, std::size_t, std::size_t length, void* self) {
            transferOf(self).takeHeaderLine({line, length});
            return length;
        });
    curl->Set(CURLOPT_WRITEDATA, this);
    curl->Set(
        CURLOPT_WRITEFUNCTION, +[](char* bytes, std::size_t, std::size_t length, void* self) {
            transferOf(self).received.append(bytes, length);
            return length;
        });
    curl->Set(CURLOPT_NOPROGRESS, 0L);
    curl->Set(CURLOPT_XFERINFODATA, this);
    curl->Set(
        CURLOPT_XFERINFOFUNCTION, +[](void* self, curl_off_t, curl_off_t, curl_off_t total, curl_off_t sent) {
            transferOf(self).takeUploadProgress(sent, total);
            return 0;
        });
}

void HttpTransfer::takeHeaderLine(std::string_view line) {
    lastActivity = Clock::now();
    if (hasHead) return;
    line = line.substr(0, line.find_last_not_of("\r\n ") + 1);
    if (line.starts_with("HTTP/")) {
        head = parseStatusLine(line);
    } else if (!line.empty()) {
        head.headers.AddLine(line);
    } else if (head.status >= 200) {
        hasHead = true;
    }
}

void HttpTransfer::takeUploadProgress(std::int64_t sent, std::int64_t total) {
    if (std::exchange(uploaded, sent) == sent) return;
    lastActivity = Clock::now();
    if (onUpload && total > 0) onUpload(static_cast<float>(sent) / static_cast<float>(total));
}

const HttpResponseHead& HttpTransfer::AwaitHead() {
    if (hasHead) return head;
    advanceUntil([this] { return hasHead; });
    if (!hasHead) throw WebException("The server's answer is incomplete");

    curl_off_t length = -1;
    curl_easy_getinfo(curl->easy.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (length >= 0) head.contentLength = length;
    return head;
}

std::size_t HttpTransfer::Read(std::span<char> buffer) {
    if (consumed == received.size()) {
        received.clear();
        consumed = 0;
        advanceUntil([this] { return !received.empty(); });
    }
    const std::size_t count = received.copy(buffer.data(), buffer.size(), consumed);
    consumed += count;
    return count;
}

void HttpTransfer::advanceUntil(const std::function<bool()>& isReady) {
    const std::stop_callback wake(stop, [this] { curl_multi_wakeup(curl->multi.get()); });
    lastActivity = Clock::now();
    while (!ended) {
        if (stop.stop_requested()) throw WebException(RequestAborted);
        perform();
        if (isReady()) return;
        if (!ended) awaitActivity();
    }
    if (failure) throw WebException(*failure);
}

void HttpTransfer::perform() {
    int count = 0;
    const CURLMcode progress = curl_multi_perform(curl->multi.get(), &count);
    if (progress != CURLM_OK) throw WebException(curl_multi_strerror(progress));
    const CURLMsg* outcome = curl_multi_info_read(curl->multi.get(), &count);
    if (!outcome) return;

    ended = true;
    if (outcome->data.result == CURLE_OK) return;
    if (!tls.Refusal().empty())
        failure = tls.Refusal();
    else
        failure = *curl->errorText ? curl->errorText : curl_easy_strerror(outcome->data.result);
}

void HttpTransfer::awaitActivity() {
    std::chrono::milliseconds wait = LongestPoll;
    if (timeout.count() > 0) {
        wait = std::min(wait, std::chrono::ceil<std::chrono::milliseconds>(lastActivity + timeout - Clock::now()));
        if (wait.count() <= 0) throw WebException("Request timeout");
    }
    curl_multi_poll(curl->multi.get(), nullptr, 0, static_cast<int>(wait.count()), nullptr);
}

}  // namespace kvr::engine
