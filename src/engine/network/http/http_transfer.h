#pragma once

#include "engine/network/http/http_response.h"
#include "engine/network/tls/tls_policy.h"
#include "engine/network/url.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stop_token>
#include <string>

namespace kvr::engine {

struct CurlFunctions;

/// The HTTP library. With the dozen libraries that it brings (a second TLS stack, SSH, LDAP, Kerberos...) it is loaded
/// at the first transfer rather than as the app starts, and stays loaded.
class HttpLibrary {
public:
    static constexpr const char* DefaultName = "libcurl.so.4";

    /// Changes which library the first transfer loads; tests name one that is absent.
    void SetName(std::string name);
    /// Loads the library on the first call, from any thread. Throws a `WebException` that says why when it cannot,
    /// and tries again on the next call.
    std::shared_ptr<const CurlFunctions> Functions();

private:
    std::mutex mutex;
    std::string name = DefaultName;
    std::shared_ptr<const CurlFunctions> loaded;
};

/// One request and its answer over libcurl, with no redirect followed. It advances only inside its blocking calls,
/// which throw once the request's time-out or the deadline has passed.
class HttpTransfer {
public:
    using Clock = std::chrono::steady_clock;

    HttpTransfer(const Url& url, const HttpRequest& request, std::stop_token stop,
                 HttpResponse::UploadObserver onUpload, std::optional<Clock::time_point> deadline = {});
    ~HttpTransfer();

    const HttpResponseHead& AwaitHead();
    std::size_t Read(std::span<char> buffer);

private:
    struct Handles;

    void setUpConnection(const Url& url);
    void setUpMessage(const HttpRequest& request);
    void setUpCallbacks();
    void takeHeaderLine(std::string_view line);
    void takeUploadProgress(std::int64_t sent, std::int64_t total);
    /// Drives the transfer until `isReady` holds or the transfer has ended well.
    void advanceUntil(const std::function<bool()>& isReady);
    void perform();
    void awaitActivity();

    TlsPolicy tls;
    std::chrono::milliseconds timeout;
    std::optional<Clock::time_point> deadline;
    std::stop_token stop;
    HttpResponse::UploadObserver onUpload;

    HttpResponseHead head;
    bool hasHead = false;
    std::string received;
    std::size_t consumed = 0;
    std::int64_t uploaded = 0;
    Clock::time_point lastActivity;
    bool ended = false;
    std::optional<std::string> failure;
    bool cutShort = false;

    std::unique_ptr<Handles> curl;
};

}  // namespace kvr::engine
