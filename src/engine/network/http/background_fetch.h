#pragma once

#include "engine/network/http/http_request.h"
#include "engine/network/http/http_response.h"

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

namespace kvr::engine {

/// Fetches a web or local address on a thread of its own and keeps what arrives until it is taken.
/// Dropping it stops the fetch at once.
class BackgroundFetch {
public:
    /// What has happened since the last `Take`.
    struct News {
        float uploadProgress = 0;
        std::optional<HttpResponseHead> head;
        std::string body;
        bool ended = false;
        std::optional<std::string> failure;
    };

    explicit BackgroundFetch(HttpRequest request);

    News Take();
    /// Blocks until there is a head, some body or the end to take.
    void AwaitNews();

private:
    void run(const HttpRequest& request, const std::stop_token& stop);
    void readFile(const std::filesystem::path& path);
    void download(const HttpRequest& request, const std::stop_token& stop);
    void publish(const std::function<void()>& change);
    void awaitRoom(const std::stop_token& stop);

    std::mutex mutex;
    std::condition_variable_any changed;
    News news;
    std::jthread thread;
};

}  // namespace kvr::engine
