#include "core/resources/ref_counted.h"

#include "core/text/format.h"
#include "engine/base/log.h"

namespace kvr::core {

void RefCounted::DecrementAndCleanup() {
    if (--refCount != 0 || !cleanupHandler) return;
    const CleanupHandler cleanUp = cleanupHandler;
    cleanUp(*this);
}

void RefCounted::ValidateRefCounts() const {
    if (refCount > 0) {
        engine::Log::Error(
            Format("Destructor called for {0}, but it still has outstanding references you need to fix this.", *this));
    } else if (refCount < 0) {
        engine::Log::Warning(Format("Destructor called for {0}, but it has a negative reference count.", *this));
    }
}

std::string RefCounted::ToString() const {
    return ToText(typeid(*this));
}

}  // namespace kvr::core
