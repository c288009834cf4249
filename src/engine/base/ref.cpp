#include "engine/base/ref.h"

#include <atomic>

#include "engine/base/exceptions.h"

namespace kvr::engine {
namespace {

/// Not a `Global`: a reference may outlive an engine, and must not equal one made under the next.
int nextInstanceID() {
    static std::atomic<int> last;
    return ++last;
}

}  // namespace

Tracked::Tracked() : identity(std::make_shared<Identity>(Identity{nextInstanceID(), this})) {}

Tracked::~Tracked() {
    endLife();
}

void AnyRef::throwMissing() const {
    throw MissingReference(identity ? "The object has been destroyed but is still being used."
                                    : "A reference that is needed has not been set.");
}

}  // namespace kvr::engine
