/*
 * Keeps an ordered list of components and ties each to its owner. Additions go through `source`,
 * so a shallow clone writes to the composition it stands for, and the component's weak link names
 * that one. A component must be detached when added; attaching marks it for good and then runs its
 * `attaching` hook, which can already reach the siblings.
 */
#include "data/composition/data_composition.h"

#include <fmt/core.h>

#include "data/containers/counted.h"
#include "engine/base/exceptions.h"
#include "engine/base/log.h"
#include "engine/types/type_info.h"

namespace kvr::data {
namespace {

bool isAcceptable(const DataComponentPtr& component) {
    if (!component) engine::Log::Error("Attempt to add a null component");
    return component != nullptr;
}

}  // namespace

DataCompositionPtr DataComposition::Create(const std::vector<DataComponentPtr>& components) {
    const DataCompositionPtr composition = std::make_shared<DataComposition>(Key());
    composition->components.reserve(components.size());
    composition->Add(components);
    return composition;
}

void DataComposition::Add(const std::vector<DataComponentPtr>& added) {
    const DataCompositionPtr owner = source();
    for (const DataComponentPtr& component : added) {
        if (!isAcceptable(component)) continue;
        // The check precedes the push, so a rejected component never enters the list, while those
        // before it in the batch stay.
        component->requireDetached();
        owner->components.push_back(component);
        component->attach(owner);
    }
}

bool DataComposition::addOne(const DataComponentPtr& component) {
    if (!isAcceptable(component)) return false;
    const DataCompositionPtr owner = source();
    component->requireDetached();
    // Here the hook runs before the component is listed, so a look-up from it does not find the
    // component itself, and whatever the hook adds comes earlier in the list.
    component->attach(owner);
    owner->components.push_back(component);
    return true;
}

void DataComposition::Reserve(int capacity) {
    // A negative capacity would turn into a huge unsigned one, so it is ignored.
    if (capacity > 0) source()->components.reserve(static_cast<std::size_t>(capacity));
}

DataComponentPtr DataComposition::operator[](int index) const {
    return share(list()[CheckedIndex(index, list().size())].get());
}

std::vector<DataComponentPtr> DataComposition::Components() const {
    std::vector<DataComponentPtr> all;
    for (const DataComponentPtr& component : list()) all.push_back(share(component.get()));
    return all;
}

DataCompositionPtr DataComposition::Clone() const {
    std::vector<DataComponentPtr> copies;
    for (const DataComponentPtr& component : list()) copies.push_back(component->Clone());
    return Create(copies);
}

DataCompositionPtr DataComposition::ShallowClone() {
    DataCompositionPtr clone = Create();
    // Taking `source()` instead of this object keeps a clone of a clone one step from the
    // original, which is as far as `list` follows.
    clone->sourceComposition = source();
    return clone;
}

void DataComposition::throwNone(const char* complaint, const std::type_info& type) {
    throw engine::Exception(complaint + engine::TypeOf(type).fullName);
}

std::string DataComponent::ToString() const {
    return engine::TypeOf(typeid(*this)).name;
}

void DataComponent::requireDetached() const {
    // The flag outlives the owner, so a component cannot join another composition even after its
    // own is gone; a `Clone` can.
    if (attached) throw engine::InvalidOperationException("Failed to attach " + engine::TypeOf(typeid(*this)).fullName);
}

void DataComponent::attach(const DataCompositionPtr& owner) {
    // The link must be set before the hook runs, or `siblings` would throw inside it.
    composition = owner;
    attached = true;
    attaching(*owner);
}

DataCompositionPtr DataComponent::siblings() const {
    if (DataCompositionPtr owner = composition.lock()) return owner;
    throw engine::InvalidOperationException("Component not attached.");
}

void DataComponent::warnOfRedundantCall(const std::type_info& requested) const {
    engine::Log::Warning(
        fmt::format("Redundant GetOne call, consider using caller instead! Caller type: {}, Requested type: {}",
                    engine::TypeOf(typeid(*this)).name, engine::TypeOf(requested).name));
}

}  // namespace kvr::data
