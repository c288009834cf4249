/*
 * Ties an animation track to one field of a live object. The constructor resolves the object, the
 * component and the path of members once, and turns the keys into vectors of up to four numbers.
 * Begin must run when a state is entered, as it stores the value that stands in for keys without
 * one; Apply then works out the value for a time and writes it through the same path. Once the
 * target is gone, both do nothing.
 */
#include "engine/animation/bound_track.h"

#include <fmt/core.h>

#include <boost/algorithm/string.hpp>

#include "engine/types/field_data.h"
#include "engine/types/type_registry.h"

namespace kvr::engine {
namespace {

// Compares addresses, which relies on each type having a single TypeInfo.
bool isFloat(const TypeInfo& type) {
    return &type == &TypeOf<float>();
}

bool canBeAnimated(const TypeInfo& type) {
    const auto isFloatField = [](const MemberInfo& field) { return isFloat(field.type()); };
    const std::vector<MemberInfo>& fields = type.Fields();
    // Four floats at most, as numbersOf and store carry them in one Vector4.
    return isFloat(type) || type.getInteger ||
           (!fields.empty() && fields.size() <= 4 && std::ranges::all_of(fields, isFloatField));
}

Vector4 numbersOf(void* value, const TypeInfo& type) {
    if (type.getInteger) return Vector4(static_cast<float>(type.getInteger(value)));
    if (isFloat(type)) return Vector4(*static_cast<float*>(value));
    Vector4 numbers(0);
    int index = 0;
    for (const MemberInfo& part : type.Fields())
        part.Read(value, [&](void* number) { numbers[index++] = *static_cast<float*>(number); });
    return numbers;
}

void store(void* value, const TypeInfo& type, Vector4 numbers) {
    // The cast drops any fraction. Whole numbers beyond 16,777,216 may already have been rounded
    // as floats.
    if (type.setInteger) return type.setInteger(value, static_cast<std::int64_t>(numbers.x));
    if (isFloat(type)) return void(*static_cast<float*>(value) = numbers.x);
    // Takes the parts in the same order as numbersOf, so each number returns to the field it came
    // from.
    int index = 0;
    for (const MemberInfo& part : type.Fields())
        part.Write(value, [&](void* number) { *static_cast<float*>(number) = numbers[index++]; });
}

}  // namespace

BoundTrack::BoundTrack(const AnimationTrack& track, const Transform& root) {
    const Ref<const Transform> place = track.on.empty() ? Ref<const Transform>(root) : root.Find(track.on);
    if (!place) throw FormatException(fmt::format("There is no object \"{}\".", track.on));
    std::vector<std::string> steps;
    boost::split(steps, track.field, boost::is_any_of("."));
    target = place->sceneObject();
    // "Image.color.a" names a component first, leaving the path color, a. If the first step is no
    // known type, as with "active", the object itself is the target and the whole text is the
    // path.
    if (const TypeInfo* component = Types::Find(steps.front())) {
        target = place->sceneObject().GetComponent(*component);
        steps.erase(steps.begin());
    }

    const TypeInfo* type = target ? &target->GetType() : nullptr;
    for (const std::string& step : steps) {
        // After an unknown step the type stays null to the end, so the one check below catches a
        // missing component and a wrong step anywhere. It also means that later code can follow
        // the path without null checks.
        path.push_back(type ? type->FindField(step) : nullptr);
        type = path.back() ? &path.back()->type() : nullptr;
    }
    if (path.empty() || !type || !canBeAnimated(*type)) {
        throw FormatException(fmt::format("\"{}\" has no {} that can be animated.", place->Name(), track.field));
    }
    for (const AnimationKey& key : track.keys) {
        // Integers step whatever easing the key asks for, since values between two keys may mean
        // nothing for them.
        keys.push_back({key.time, std::nullopt, type->getInteger ? Easing::Step : key.easing});
        if (key.value.IsNull()) continue;
        // Read into a temporary of the field's own type, so a key is written in the data just as
        // the field would be.
        const std::shared_ptr<void> value = type->create();
        DataReader().Read(value.get(), *type, key.value);
        keys.back().value = numbersOf(value.get(), *type);
    }
}

void BoundTrack::Begin() {
    if (!target) return;
    // The cast gives the address of the complete object, whichever base the reference points to.
    access(dynamic_cast<void*>(target.Get()), 0, false,
           [&](void* value) { valueAtEntry = numbersOf(value, path.back()->type()); });
}

void BoundTrack::Apply(float time) const {
    if (!target) return;
    access(dynamic_cast<void*>(target.Get()), 0, true,
           [&](void* value) { store(value, path.back()->type(), valueAt(time)); });
}

// Goes one member deeper with each call and runs use on the last. Writes nest: for color.a, the
// change of a happens inside the write of color.
void BoundTrack::access(void* owner, std::size_t depth, bool writing, Use use) const {
    if (depth == path.size()) return use(owner);
    const auto descend = [&](void* member) { access(member, depth + 1, writing, use); };
    writing ? path[depth]->Write(owner, descend) : path[depth]->Read(owner, descend);
}

Vector4 BoundTrack::valueAt(float time) const {
    // Finds the first key later than time. Before the first key its value holds, and from the last
    // key on that one's. Between keys at 1 and 3, time 1.5 gives a share of 0.25 before easing.
    // The divisor cannot be 0, since next lies after time and last does not.
    const auto next = std::ranges::upper_bound(keys, time, {}, &Key::time);
    if (next == keys.begin()) return next->value.value_or(valueAtEntry);
    const Key& last = *std::prev(next);
    if (next == keys.end()) return last.value.value_or(valueAtEntry);
    const float share = Ease(next->easing, (time - last.time) / (next->time - last.time));
    return LerpUnclamped(last.value.value_or(valueAtEntry), next->value.value_or(valueAtEntry), share);
}

}  // namespace kvr::engine
