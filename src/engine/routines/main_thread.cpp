/*
 * Carries work from any thread to the main thread. Posting appends an entry to `arrived` under the
 * mailbox's mutex and calls the waker if another thread posts. `RunPosted` moves the arrivals to
 * `waiting`, which the main thread walks without the lock, and runs what is due; the rest stays
 * for a later call. `Claim` writes `owner` without the lock, so it has to come before other
 * threads post or ask for the main thread.
 */
#include "engine/routines/main_thread.h"

#include <mutex>
#include <thread>
#include <vector>

#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/time/time.h"

namespace kvr::engine {
namespace {

// Due once `notBefore` is reached and `after`, if set, is done; the defaults, zero and null, hold
// nothing back. An empty `work` marks an entry that has run.
struct Posted {
    std::function<void()> work;
    std::chrono::nanoseconds notBefore{};
    AsyncOperationPtr after;
};

struct Mailbox {
    std::thread::id owner;
    std::mutex mutex;
    std::vector<Posted> arrived;
    /// Main thread only.
    std::vector<Posted> waiting;
    /// Under the mutex, so that it is never called once it is cleared.
    std::function<void()> waker;
};

// The main thread's own work runs with its next frame, which it is about to begin anyway. Under the mailbox's lock.
void wake(const Mailbox& mailbox) {
    if (mailbox.waker && mailbox.owner != std::this_thread::get_id()) mailbox.waker();
}

void post(Posted posted) {
    Mailbox& mailbox = Global<Mailbox>::Get();
    std::scoped_lock lock(mailbox.mutex);
    mailbox.arrived.push_back(std::move(posted));
    wake(mailbox);
}

// Work that posts while `RunPosted` walks `waiting` adds to `arrived` only, so the walk's
// iterators stay valid and the new work runs at the next call.
void collect(Mailbox& mailbox) {
    std::scoped_lock lock(mailbox.mutex);
    std::ranges::move(mailbox.arrived, std::back_inserter(mailbox.waiting));
    mailbox.arrived.clear();
}

/// The work of a cancellable delay. The posted entry holds the only `Dropper`, so the work goes when the entry runs,
/// is cancelled, or is dropped with the engine's other posted work.
class PendingDelay final : public Delay {
public:
    explicit PendingDelay(std::function<void()> work) : work(std::move(work)) {}

    bool Cancel() override { return take() != nullptr; }
    bool IsPending() const override {
        std::scoped_lock lock(mutex);
        return work != nullptr;
    }

    // The exchange under the lock gives the work to a single caller, be it the entry, `Cancel` or
    // the `Dropper`. That caller destroys it after the lock is released, so the work's destructors
    // may call this delay again.
    std::function<void()> take() {
        std::scoped_lock lock(mutex);
        return std::exchange(work, nullptr);
    }

private:
    mutable std::mutex mutex;
    std::function<void()> work;
};

// `std::function` needs a copyable callable, so its copies share one `Dropper`, which empties the
// delay when the last copy goes.
struct Dropper {
    explicit Dropper(std::shared_ptr<PendingDelay> delay) : delay(std::move(delay)) {}
    Dropper(const Dropper&) = delete;
    Dropper& operator=(const Dropper&) = delete;
    ~Dropper() { delay->take(); }

    std::shared_ptr<PendingDelay> delay;
};

std::chrono::nanoseconds fromNow(float realSeconds) {
    return Time::Elapsed() + std::chrono::round<std::chrono::microseconds>(std::chrono::duration<double>(realSeconds));
}

}  // namespace

void Post(std::function<void()> work) {
    post({std::move(work)});
}

void PostAfter(float realSeconds, std::function<void()> work) {
    post({std::move(work), fromNow(realSeconds)});
}

DelayPtr PostAfterCancellable(float realSeconds, std::function<void()> work) {
    auto delay = std::make_shared<PendingDelay>(std::move(work));
    auto dropper = std::make_shared<Dropper>(delay);
    post({[dropper] {
              // A cancelled entry stays in the mailbox until its time and then finds null here.
              if (auto work = dropper->delay->take()) work();
          },
          fromNow(realSeconds)});
    return delay;
}

void PostWhenDone(AsyncOperationPtr operation, std::function<void()> work) {
    post({.work = std::move(work), .after = std::move(operation)});
}

bool IsMainThread() {
    return Global<Mailbox>::Get().owner == std::this_thread::get_id();
}

void WakeMainThread() {
    Mailbox& mailbox = Global<Mailbox>::Get();
    std::scoped_lock lock(mailbox.mutex);
    wake(mailbox);
}

namespace MainThread {

void Claim() {
    Global<Mailbox>::Get().owner = std::this_thread::get_id();
}

void RunPosted() {
    Mailbox& mailbox = Global<Mailbox>::Get();
    collect(mailbox);
    const auto now = Time::Elapsed();
    for (Posted& posted : mailbox.waiting) {
        if (posted.notBefore > now || (posted.after && !posted.after->IsDone())) continue;
        Log::Guard(std::exchange(posted.work, nullptr));
    }
    // Erased only after the walk, because erasing inside it would shift the entries still to be
    // visited.
    std::erase_if(mailbox.waiting, [](const Posted& posted) { return !posted.work; });
}

// The waker is called with this same non-recursive mutex held, so a waker that posted would lock
// it twice.
void SetWaker(std::function<void()> waker) {
    Mailbox& mailbox = Global<Mailbox>::Get();
    std::scoped_lock lock(mailbox.mutex);
    mailbox.waker = std::move(waker);
}

std::optional<float> SecondsUntilDue() {
    Mailbox& mailbox = Global<Mailbox>::Get();
    collect(mailbox);
    std::optional<std::chrono::nanoseconds> soonest;
    for (const Posted& posted : mailbox.waiting) {
        if (posted.after) continue;
        soonest = std::min(soonest.value_or(posted.notBefore), posted.notBefore);
    }
    if (!soonest) return std::nullopt;
    // An entry due at 5 s gives 1.5 when 3.5 s have elapsed. Plain posts have a `notBefore` of
    // zero, so the difference is not positive and the answer is 0.
    return std::max(0.0F, std::chrono::duration<float>(*soonest - Time::Elapsed()).count());
}

void DropPosted() {
    Mailbox& mailbox = Global<Mailbox>::Get();
    // Destructors of dropped work may post again, which lands in `arrived`; the loop collects
    // until nothing new turns up.
    for (collect(mailbox); !mailbox.waiting.empty(); collect(mailbox)) mailbox.waiting.clear();
}

}  // namespace MainThread
}  // namespace kvr::engine
