/*
 * Runs one fetch on its own thread and hands the results over through `news`, which `mutex`
 * guards. The worker fills it through publish and the owner empties it with Take; both signal
 * `changed`, so that the owner can wait for news and the worker for room. The head comes no later
 * than the body, and the end is published last, with or without a failure.
 */
#include "engine/network/http/background_fetch.h"

#include "engine/files/files.h"

#include <array>
#include <utility>

namespace kvr::engine {
namespace {

/// Downloading pauses while this much waits to be taken, which bounds both memory and the work of one frame.
constexpr std::size_t MostBytesWaiting = 4 << 20;

}  // namespace

// `thread` is declared last, so it starts once the other members exist and is stopped and joined
// before they go.
BackgroundFetch::BackgroundFetch(HttpRequest request)
    : thread([this, request = std::move(request)](const std::stop_token& stop) { run(request, stop); }) {}

BackgroundFetch::News BackgroundFetch::Take() {
    News taken;
    publish([&] { taken = std::exchange(news, {.uploadProgress = news.uploadProgress}); });
    return taken;
}

void BackgroundFetch::AwaitNews() {
    std::unique_lock lock(mutex);
    // Take also resets `ended`, so waiting again after the end was taken would block for good.
    changed.wait(lock, [this] { return news.head || !news.body.empty() || news.ended; });
}

void BackgroundFetch::run(const HttpRequest& request, const std::stop_token& stop) {
    std::optional<std::string> failure;
    try {
        if (const auto path = Files::LocalPathOf(request.url))
            readFile(*path);
        else
            download(request, stop);
    } catch (const std::exception& error) {
        failure = error.what();
    }
    publish([&] {
        news.ended = true;
        news.failure = std::move(failure);
    });
}

void BackgroundFetch::readFile(const std::filesystem::path& path) {
    std::string content = Files::ReadAll(path);
    publish([&] {
        news.head = HttpResponseHead{.status = 200, .contentLength = std::ssize(content)};
        news.body = std::move(content);
    });
}

void BackgroundFetch::download(const HttpRequest& request, const std::stop_token& stop) {
    HttpResponse response = HttpResponse::Fetch(
        request, stop, [this](float progress) { publish([&] { news.uploadProgress = progress; }); });
    publish([&] {
        news.uploadProgress = 1;
        news.head = response.Head();
    });

    std::array<char, 16384> block;
    while (const std::size_t count = response.Read(block)) {
        publish([&] { news.body.append(block.data(), count); });
        // Checked after appending, so the body may pass the limit by less than one block. A stop
        // ends this wait too.
        awaitRoom(stop);
    }
}

void BackgroundFetch::publish(const std::function<void()>& change) {
    const std::scoped_lock lock(mutex);
    change();
    // Owner and worker wait on the same condition, so waking just one could pick the wrong one.
    changed.notify_all();
}

void BackgroundFetch::awaitRoom(const std::stop_token& stop) {
    std::unique_lock lock(mutex);
    changed.wait(lock, stop, [this] { return news.body.size() < MostBytesWaiting; });
}

}  // namespace kvr::engine
