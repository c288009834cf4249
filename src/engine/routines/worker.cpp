/*
 * Runs each piece of work on its own thread and keeps every worker in a global list, so one whose
 * handle was dropped lives on. `Start` prunes finished workers, and `JoinAll` empties the list.
 */
#include "engine/routines/worker.h"

#include <utility>
#include <vector>

#include "engine/base/global.h"
#include "engine/routines/main_thread.h"

namespace kvr::engine {
namespace {

struct Workers {
    std::vector<std::shared_ptr<Worker>> all;
};

}  // namespace

std::shared_ptr<Worker> Worker::Start(std::function<void(std::stop_token)> work) {
    auto& workers = Global<Workers>::Get().all;
    std::erase_if(workers, [](const auto& worker) { return worker->IsDone(); });
    const auto& worker = workers.emplace_back(std::make_shared<Worker>());
    worker->thread = std::jthread([self = worker.get(), work = std::move(work)](std::stop_token stop) mutable {
        try {
            // The callable is destroyed as this statement ends, so its captures are gone, on this
            // thread, before `done` is set.
            std::exchange(work, nullptr)(std::move(stop));
        } catch (...) {
            self->error = std::current_exception();
        }
        // Set after `error`, so a thread that sees `done` also sees the error.
        self->done = true;
        // A frame that waits for this work need not wait for the next resting frame too.
        WakeMainThread();
    });
    return worker;
}

void Worker::JoinAll() {
    const auto workers = std::exchange(Global<Workers>::Get().all, {});
    // All are asked to stop before the first join, so they wind down side by side.
    for (const auto& worker : workers) worker->Cancel();
    for (const auto& worker : workers) worker->Join();
}

void Worker::Join() {
    if (thread.joinable()) thread.join();
}

}  // namespace kvr::engine
