#pragma once

#include <atomic>

namespace kvr::engine {

namespace Globals {

/// Destroys every `Global`, newest first. The engine does this as it ends.
void Reset();

/// The untyped half of `Global::Get`.
void* Build(std::atomic<void*>& slot, void* (*create)(), void (*destroy)(void*));

}  // namespace Globals

/// The process-wide instance of `T`: built on first use, from any thread, and destroyed with the engine.
///
///     struct FinderCache { ... };
///     Global<FinderCache>::Get().entries.clear();
template <class T>
class Global {
public:
    static T& Get() {
        if (T* existing = TryGet()) return *existing;
        return *static_cast<T*>(Globals::Build(
            slot, []() -> void* { return new T(); }, [](void* value) { delete static_cast<T*>(value); }));
    }

    /// Null unless it has been built and not yet destroyed; for destructors that may run during tear-down.
    static T* TryGet() { return static_cast<T*>(slot.load(std::memory_order_acquire)); }

private:
    static inline std::atomic<void*> slot;
};

}  // namespace kvr::engine
