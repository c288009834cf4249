/*
 * Keeps a view for each composition in the list model. An update first releases the views whose
 * composition has left the list, then makes and places views for the new ones, and raises the
 * completion event at the end of the frame. Views are borrowed from the pool where it has one to
 * lend and copied from a template otherwise. `items` carries the pairs from one update to the
 * next.
 */
#include "content/lists/provider_instantiator.h"

#include <unordered_set>

#include "core/scene/instantiate_util.h"
#include "engine/base/log.h"

namespace kvr::content {

using namespace engine;
using data::DataCompositionPtr;

void ProviderInstantiator::Describe(Type<ProviderInstantiator>& type) {
    type.Base<Component>()
        .Field("BasicTemplate", &ProviderInstantiator::BasicTemplate)
        .Field("zeroOutItem", &ProviderInstantiator::zeroOutItem)
        .Field("siblingIndexOffset", &ProviderInstantiator::siblingIndexOffset)
        .Field("onInstantiateComplete", &ProviderInstantiator::onInstantiateComplete);
}

void ProviderInstantiator::OnCreate() {
    templateProvider = GetComponent<TemplateProvider>();
    pooledTemplateProvider = GetComponent<PooledTemplateProvider>();
}

void ProviderInstantiator::dirtyUpdate() {
    const std::vector<DataCompositionPtr> list = Model()->ToArray();
    releaseMissing(list);
    for (std::size_t index = 0; index < list.size(); ++index) {
        if (items.contains(list[index])) continue;
        const ItemView instance = instanceFor(list[index]);
        // Stored even when null, so a missing template is logged once and not on every update
        // while the composition stays listed. A composition listed twice gets one view, at its
        // first place.
        items.Add(list[index], instance);
        if (!instance) {
            Log::Error("Could not find template to instantiate.", this);
            continue;
        }
        instance->SetData(list[index]);
        place(instance->transform(), static_cast<int>(index));
    }
    StartRoutine(announceCompletion());
}

void ProviderInstantiator::releaseMissing(const std::vector<DataCompositionPtr>& list) {
    const std::unordered_set listed(list.begin(), list.end());
    // Walks a copy, because the loop erases from `items`.
    for (const auto& [composition, instance] : OrderedMap(items)) {
        if (listed.contains(composition)) continue;
        items.erase(composition);
        if (instance) release(instance);
    }
}

void ProviderInstantiator::release(const ItemView& instance) const {
    // It stays a child for now, and must not count when the new ones are placed.
    instance->transform().SetAsLastSibling();
    // With a pool present, a view may still be a plain copy, made when the pool had none to lend.
    if (pooledTemplateProvider && pooledTemplateProvider->HasLent(instance)) {
        pooledTemplateProvider->ReleaseTemplateInstance(instance);
    } else {
        Destroy(instance->sceneObject());
    }
}

ItemView ProviderInstantiator::instanceFor(const DataCompositionPtr& composition) {
    if (pooledTemplateProvider) {
        if (ItemView lent = pooledTemplateProvider->GetTemplateInstanceForData(composition, transform())) return lent;
    }
    // A provider's answer is final: when it is null, BasicTemplate is not tried.
    const ItemView template_ = templateProvider ? templateProvider->GetTemplateForData(composition) : BasicTemplate;
    if (!template_) return nullptr;
    const ItemView copy = core::InstantiateUtil::Instantiate(template_, this, zeroOutItem);
    copy->sceneObject().SetActive(true);
    return copy;
}

// The child count already includes the instance. With 4 children, index 2 and offset 1 give place
// 3; offset 5 is too large and is ignored, which gives 2. A negative offset counts as 0.
void ProviderInstantiator::place(Transform& instance, int index) const {
    const bool tooLarge = siblingIndexOffset >= instance.Parent()->ChildCount();
    if (tooLarge) Log::Warning("Looks like you have set siblingIndexOffset to be too large.", this);
    instance.SetSiblingIndex(tooLarge ? index : index + std::max(siblingIndexOffset, 0));
}

Routine ProviderInstantiator::announceCompletion() {
    co_yield EndOfFrame;
    onInstantiateComplete.Raise();
}

}  // namespace kvr::content
