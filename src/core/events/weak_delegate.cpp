/*
 * Calls, compares and describes a listener whose function and event class were fixed when it was
 * bound.
 */
#include "core/events/weak_delegate.h"

#include "core/text/to_text.h"
#include "core/types/type_tree.h"

namespace kvr::core {

bool WeakDelegate::Invoke(KVREvent& event) const {
    // The order matters: `call` holds a plain pointer to the target.
    return IsAlive() && call(event);
}

bool WeakDelegate::operator==(const WeakDelegate& other) const {
    // The types must match before `sameMethod` runs, as its casts throw on another type.
    return eventType == other.eventType && target == other.target && method.type() == other.method.type() &&
           sameMethod(method, other.method);
}

std::string WeakDelegate::ToString() const {
    const engine::Tracked* object = target.GetTracked();
    const auto* engineObject = dynamic_cast<const engine::Object*>(object);
    const std::string targetText = engineObject ? ToText(*engineObject)
                                   : object     ? engine::DottedNameOf(typeid(*object))
                                                : "no target";
    // Tells a plain function from a destroyed target, which both read "no target" in the text
    // above.
    const std::string alive = target.InstanceID() == 0 ? "no target" : ToText(static_cast<bool>(target));
    return "[WeakDelegate Target=" + targetText + ", method=" + methodName + ",isAlive=" + alive + "]";
}

std::string WeakDelegate::DeclaringTypeTree() const {
    return declaringClass ? GetTypeTree(*declaringClass) : "";
}

}  // namespace kvr::core
