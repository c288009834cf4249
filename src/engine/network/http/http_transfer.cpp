/*
 * Carries out one HTTP exchange with libcurl, which is loaded at run time and shared between
 * transfers. The constructor prepares an easy handle inside a multi handle but sends nothing;
 * AwaitHead and Read then drive it through advanceUntil, which alternates between perform and
 * awaitActivity on the caller's thread. Within perform, libcurl calls back to fill `head` and
 * `received` and to refresh `lastActivity`, from which the idle time-out is measured. A stop may
 * come from another thread, and it merely wakes the poll.
 */
#include "engine/network/http/http_transfer.h"

#include "engine/base/global.h"
#include "engine/base/loaded_library.h"

#include <curl/curl.h>
#include <fmt/core.h>
#include <sanitizer/lsan_interface.h>

#include <algorithm>
#include <charconv>
#include <utility>

namespace kvr::engine {

/// The functions of the HTTP library that a transfer calls.
struct CurlFunctions {
    decltype(&curl_global_init) globalInit;
    decltype(&curl_easy_strerror) easyError;
    decltype(&curl_multi_strerror) multiError;
    decltype(&curl_slist_append) listAppend;
    decltype(&curl_slist_free_all) listFree;
    decltype(&curl_multi_init) multiInit;
    decltype(&curl_multi_cleanup) multiCleanup;
    decltype(&curl_multi_add_handle) multiAdd;
    decltype(&curl_multi_remove_handle) multiRemove;
    decltype(&curl_multi_perform) multiPerform;
    decltype(&curl_multi_info_read) multiInfoRead;
    decltype(&curl_multi_poll) multiPoll;
    decltype(&curl_multi_wakeup) multiWakeup;
    decltype(&curl_easy_init) easyInit;
    decltype(&curl_easy_cleanup) easyCleanup;
    decltype(&curl_easy_setopt) easySetOption;
    decltype(&curl_easy_getinfo) easyGetInfo;
};

namespace {

constexpr std::chrono::milliseconds LongestPoll{1000};
constexpr const char* TimedOut = "Request timeout";

[[noreturn]] void cannotLoad(std::string_view reason) {
    throw WebException(fmt::format("The HTTP library cannot be loaded: {}", reason));
}

std::shared_ptr<const CurlFunctions> loadCurl(const std::string& name) {
    LoadedLibrary library(name);
    if (!library.IsOpen()) cannotLoad(library.Error());
    auto curl = std::make_shared<CurlFunctions>();
    const auto find = [&](auto& function, const char* symbol) {
        if (!library.Find(function, symbol)) cannotLoad(library.Error());
    };
    find(curl->globalInit, "curl_global_init");
    find(curl->easyError, "curl_easy_strerror");
    find(curl->multiError, "curl_multi_strerror");
    find(curl->listAppend, "curl_slist_append");
    find(curl->listFree, "curl_slist_free_all");
    find(curl->multiInit, "curl_multi_init");
    find(curl->multiCleanup, "curl_multi_cleanup");
    find(curl->multiAdd, "curl_multi_add_handle");
    find(curl->multiRemove, "curl_multi_remove_handle");
    find(curl->multiPerform, "curl_multi_perform");
    find(curl->multiInfoRead, "curl_multi_info_read");
    find(curl->multiPoll, "curl_multi_poll");
    find(curl->multiWakeup, "curl_multi_wakeup");
    find(curl->easyInit, "curl_easy_init");
    find(curl->easyCleanup, "curl_easy_cleanup");
    find(curl->easySetOption, "curl_easy_setopt");
    find(curl->easyGetInfo, "curl_easy_getinfo");

#if __has_feature(address_sanitizer)
    // What the library's own dependencies allocate as they start is never freed.
    const __lsan::ScopedDisabler librariesLeak;
#endif
    // Must succeed before a handle is made. HttpLibrary keeps the result, so this is not repeated
    // for each transfer.
    const CURLcode result = curl->globalInit(CURL_GLOBAL_DEFAULT);
    if (result != CURLE_OK) throw WebException(curl->easyError(result));
    return curl;
}

HttpResponseHead parseStatusLine(std::string_view line) {
    constexpr std::size_t CodeAndSpace = 4;
    HttpResponseHead head;
    // "HTTP/1.1 404 Not Found" leaves "404 Not Found", then 404 and "Not Found". "HTTP/2 200" has
    // no reason, and the min keeps substr from throwing. Without a number the status stays 0.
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

// Has no effect once the library is loaded, since the name is read only while nothing is.
void HttpLibrary::SetName(std::string newName) {
    const std::scoped_lock lock(mutex);
    name = std::move(newName);
}

std::shared_ptr<const CurlFunctions> HttpLibrary::Functions() {
    const std::scoped_lock lock(mutex);
    // The lock is held while loading, so simultaneous first callers load once. If loading throws,
    // `loaded` stays empty and the next call tries again.
    if (!loaded) loaded = loadCurl(name);
    return loaded;
}

struct HttpTransfer::Handles {
    explicit Handles(std::shared_ptr<const CurlFunctions> functions)
        : library(std::move(functions)), multi(library->multiInit()), easy(library->easyInit()) {}

    ~Handles() {
        // libcurl wants the easy handle out of the multi handle before either is cleaned up. The
        // header list goes last, because the easy handle refers to it.
        if (multi && easy) library->multiRemove(multi, easy);
        if (easy) library->easyCleanup(easy);
        if (multi) library->multiCleanup(multi);
        library->listFree(headers);
    }

    Handles(const Handles&) = delete;
    Handles& operator=(const Handles&) = delete;

    void Set(CURLoption option, auto value) {
        // The option function is variadic, so nothing converts `value`: it must already have the
        // type libcurl reads, hence 1L, curl_off_t and the `+` that turns lambdas into function
        // pointers.
        const CURLcode result = library->easySetOption(easy, option, value);
        if (result != CURLE_OK) throw WebException(library->easyError(result));
    }

    void AddHeader(const std::string& line) { headers = library->listAppend(headers, line.c_str()); }

    // Declared first, since the initialisers of `multi` and `easy` call through it.
    std::shared_ptr<const CurlFunctions> library;
    char errorText[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;
    CURLM* multi;
    CURL* easy;
};

HttpTransfer::HttpTransfer(const Url& url, const HttpRequest& request, std::stop_token stop,
                           HttpResponse::UploadObserver onUpload, std::optional<Clock::time_point> deadline)
    : tls(request.tls, url.host),
      timeout(request.timeout),
      deadline(deadline),
      stop(std::move(stop)),
      onUpload(std::move(onUpload)) {
    curl = std::make_unique<Handles>(Global<HttpLibrary>::Get().Functions());
    if (!curl->multi || !curl->easy) throw WebException("The HTTP library could not begin a transfer");
    setUpConnection(url);
    setUpMessage(request);
    setUpCallbacks();
    curl->library->multiAdd(curl->multi, curl->easy);
}

HttpTransfer::~HttpTransfer() = default;

void HttpTransfer::setUpConnection(const Url& url) {
    curl->Set(CURLOPT_URL, url.text.c_str());
    curl->Set(CURLOPT_PROTOCOLS_STR, "http,https");
    curl->Set(CURLOPT_ERRORBUFFER, curl->errorText);
    // Keeps libcurl from using signals, which do not suit a program with several threads.
    curl->Set(CURLOPT_NOSIGNAL, 1L);
    // A proxy's answer to CONNECT would otherwise reach takeHeaderLine and pass for the head.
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
    // A custom method changes only the word sent; without this libcurl would wait for a body that
    // HEAD never gets.
    if (method == "HEAD") curl->Set(CURLOPT_NOBODY, 1L);

    HttpHeaders headers = request.headers;
    // POST and PUT without an upload still send an empty body with its length of 0.
    if (request.uploadHandler || method == "POST" || method == "PUT") {
        const UploadHandler empty;
        const UploadHandler& upload = request.uploadHandler ? *request.uploadHandler : empty;
        // The size must come before the data: libcurl then copies that many bytes, and otherwise
        // would stop at the first zero byte.
        curl->Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(upload.data.size()));
        curl->Set(CURLOPT_COPYPOSTFIELDS, upload.data.c_str());
        if (!upload.contentType.empty() && !headers.Find("Content-Type"))
            headers.Set("Content-Type", upload.contentType);
    }

    // To libcurl "Name;" is a header with an empty value, and "Name:" is one of its own to leave out.
    for (const auto& [name, value] : headers) curl->AddHeader(value.empty() ? name + ";" : name + ": " + value);
    // Stops libcurl from adding its form content type to a body whose type was not given.
    if (!headers.Find("Content-Type")) curl->AddHeader("Content-Type:");
    // Without this libcurl may hold back a body while it waits for a "100 Continue".
    curl->AddHeader("Expect:");
    curl->Set(CURLOPT_HTTPHEADER, curl->headers);
}

void HttpTransfer::setUpCallbacks() {
    // libcurl keeps this address, so the transfer must not move; HttpResponse holds it by pointer
    // and can.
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
    // Trailers after a chunked body also arrive here and are ignored.
    if (hasHead) return;
    line = line.substr(0, line.find_last_not_of("\r\n ") + 1);
    if (line.starts_with("HTTP/")) {
        head = parseStatusLine(line);
    } else if (!line.empty()) {
        head.headers.AddLine(line);
    } else if (head.status >= 200) {
        // The blank line ends the head, except after an interim answer such as 100, whose head the
        // next status line replaces.
        hasHead = true;
    }
}

void HttpTransfer::takeUploadProgress(std::int64_t sent, std::int64_t total) {
    // libcurl reports even when nothing moved; counting that as activity would keep the idle
    // time-out from striking.
    if (std::exchange(uploaded, sent) == sent) return;
    lastActivity = Clock::now();
    if (onUpload && total > 0) onUpload(static_cast<float>(sent) / static_cast<float>(total));
}

const HttpResponseHead& HttpTransfer::AwaitHead() {
    if (hasHead) return head;
    advanceUntil([this] { return hasHead; });
    if (!hasHead) throw WebException("The server's answer is incomplete");

    curl_off_t length = -1;
    curl->library->easyGetInfo(curl->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (length >= 0) head.contentLength = length;
    return head;
}

std::size_t HttpTransfer::Read(std::span<char> buffer) {
    // With 20000 bytes received and a buffer of 16384, calls return 16384, then 3616, and the next
    // one drives the transfer on. `buffer` must not be empty, since 0 stands for the end.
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
    // libcurl allows this call from another thread. A stop that falls between the check and the
    // poll still ends that poll at once.
    const std::stop_callback wake(stop, [this] { curl->library->multiWakeup(curl->multi); });
    // Restarted on each call, so time the caller spends between reads does not count as standing
    // still.
    lastActivity = Clock::now();
    while (!ended) {
        if (stop.stop_requested()) throw WebException(RequestAborted);
        // Checked before each step, since a server that trickles its answer never leaves the transfer waiting.
        if (deadline && Clock::now() >= *deadline) throw WebException(TimedOut);
        perform();
        // Data goes out before a failure from the same step, which the next call that needs more
        // then throws.
        if (isReady()) return;
        if (!ended) awaitActivity();
    }
    if (failure && cutShort) throw IncompleteBodyException(*failure);
    if (failure) throw WebException(*failure);
}

void HttpTransfer::perform() {
    int count = 0;
    const CURLMcode progress = curl->library->multiPerform(curl->multi, &count);
    if (progress != CURLM_OK) throw WebException(curl->library->multiError(progress));
    const CURLMsg* outcome = curl->library->multiInfoRead(curl->multi, &count);
    if (!outcome) return;

    ended = true;
    if (outcome->data.result == CURLE_OK) return;
    cutShort = outcome->data.result == CURLE_PARTIAL_FILE;
    // The policy's own reason goes before libcurl's text, and the general text for the result code
    // serves when the buffer is empty.
    if (!tls.Refusal().empty())
        failure = tls.Refusal();
    else
        failure = *curl->errorText ? curl->errorText : curl->library->easyError(outcome->data.result);
}

void HttpTransfer::awaitActivity() {
    std::chrono::milliseconds wait = LongestPoll;
    if (timeout.count() > 0) {
        // Rounding up keeps a remaining 0.4 ms from becoming 0 and failing too early. With 200 ms
        // of idle time and 150 ms to the deadline left, the wait is 150.
        wait = std::min(wait, std::chrono::ceil<std::chrono::milliseconds>(lastActivity + timeout - Clock::now()));
    }
    if (deadline) wait = std::min(wait, std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now()));
    if (wait.count() <= 0) throw WebException(TimedOut);
    curl->library->multiPoll(curl->multi, nullptr, 0, static_cast<int>(wait.count()), nullptr);
}

}  // namespace kvr::engine
