#include "core/events/weak_delegate.h"

#include "core/types/type_tree.h"

namespace kvr::core {

bool WeakDelegate::Invoke(KVREvent& event) const {
    return IsAlive() && call(event);
}

bool WeakDelegate::operator==(const WeakDelegate& other) const {
    return eventType == other.eventType && target == other.target && method.type() == other.method.type() &&
           sameMethod(method, other.method);
}

std::string WeakDelegate::DeclaringTypeTree() const {
    return declaringClass ? GetTypeTree(*declaringClass) : "";
}

}  // namespace kvr::core
