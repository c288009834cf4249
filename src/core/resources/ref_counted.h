#pragma once

#include <atomic>
#include <functional>
#include <string>

namespace kvr::core {

/// A shared resource whose users count themselves, beginning with its maker, so that it is released at a known moment.
class RefCounted {
public:
    using CleanupHandler = std::function<void(RefCounted&)>;

    virtual ~RefCounted() = default;

    int RefCount() const { return refCount; }
    void IncrementRefCount() { ++refCount; }
    /// Never cleans up.
    void DecrementRefCount() { --refCount; }
    /// Calls the handler when this was the last reference. The handler may destroy the object.
    void DecrementAndCleanup();
    /// Logs a count that is not 0.
    void ValidateRefCounts() const;

    virtual std::string ToString() const;

    std::string id;

protected:
    explicit RefCounted(CleanupHandler handler) : cleanupHandler(std::move(handler)) {}

private:
    /// A reference may be released on any thread.
    std::atomic<int> refCount = 1;
    CleanupHandler cleanupHandler;
};

}  // namespace kvr::core
