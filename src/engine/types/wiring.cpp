/*
 * Calls described members by name with an argument whose type is known only at run time.
 * `CallOperation` looks the member up in the target's run-time class, and `convert` fits the
 * argument to the parameter while `Write` is under way. Wired events go through the same path for
 * each of their calls.
 */
#include "engine/types/wiring.h"

#include <fmt/core.h>

#include "engine/base/type_names.h"
#include "engine/types/field_data.h"

namespace kvr::engine {
namespace {

// Tries the exact type first, so a parameter that is itself a `Value` or an `AnyRef` takes the
// argument whole. An empty argument or a null `Value` counts as success and leaves the parameter
// as it is.
bool convert(void* parameter, const TypeInfo& type, const std::any& argument) {
    if (!argument.has_value() || (type.assignAny && type.assignAny(parameter, argument))) return true;
    if (const auto* reference = std::any_cast<AnyRef>(&argument)) {
        return type.setReference && type.setReference(parameter, reference->GetTracked());
    }
    if (const auto* data = std::any_cast<Value>(&argument)) {
        if (!data->IsNull()) DataReader().Read(parameter, type, *data);
        return true;
    }
    if (type.kind != TypeInfo::Kind::Optional) return false;
    bool converted = false;
    // An `int` of 5 does not match an optional `int` directly, so an item is made inside the
    // optional and the 5 is converted into that.
    type.append(parameter, [&](void* content) { converted = convert(content, type.element(), argument); });
    return converted;
}

}  // namespace

const MemberInfo* FindCallable(const TypeInfo& type, std::string_view name) {
    const MemberInfo* operation = type.FindOperation(name);
    return operation ? operation : type.FindField(name);
}

bool CallOperation(Tracked& target, std::string_view name, const std::any& argument) {
    const Instance instance = InstanceOf(target);
    const MemberInfo* callable = FindCallable(*instance.type, name);
    if (!callable) return false;
    callable->Write(instance.object, [&](void* parameter) {
        if (convert(parameter, callable->type(), argument)) return;
        throw InvalidCastException(fmt::format("{}.{} takes {}, not {}.", instance.type->name, name,
                                               callable->type().name, SimpleNameOf(argument.type())));
    });
    return true;
}

void EventBase::callWired(const std::vector<WiredCall>& calls, const std::any& argument) {
    for (const WiredCall& call : calls) {
        // Calls without a live target are skipped. An argument stored with the call takes
        // precedence over the one that the event was raised with.
        if (Tracked* target = call.target.GetTracked()) {
            CallOperation(*target, call.operation, call.argument.has_value() ? call.argument : argument);
        }
    }
}

}  // namespace kvr::engine
