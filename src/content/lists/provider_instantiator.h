#pragma once

#include "content/lists/template_providers.h"
#include "data/containers/versioned_list.h"
#include "data/views/versioned_view.h"

namespace kvr::content {

using VersionedViewOfDataCompositions = data::VersionedView<data::ReadOnlyVersionedList<data::DataCompositionPtr>>;

/// Keeps one child for each composition of a list, in which none may stand twice. New children are placed in the list's
/// order; those that are there already never move. They come from the `PooledTemplateProvider` on this object, or else
/// from its `TemplateProvider`, or else from `BasicTemplate`.
class ProviderInstantiator : public VersionedViewOfDataCompositions {
public:
    static void Describe(engine::Type<ProviderInstantiator>& type);

    void OnCreate() override;

    ItemView BasicTemplate;
    bool zeroOutItem = true;
    /// The number of other children that stand before the list's.
    int siblingIndexOffset = 0;
    /// At the end of each frame in which a change was handled.
    engine::Event<> onInstantiateComplete;

protected:
    void dirtyUpdate() override;

private:
    void releaseMissing(const std::vector<data::DataCompositionPtr>& list);
    void release(const ItemView& instance) const;
    ItemView instanceFor(const data::DataCompositionPtr& composition);
    void place(engine::Transform& instance, int index) const;
    engine::Routine announceCompletion();

    /// Every composition of the list as it was last handled; one without a template has no instance.
    engine::OrderedMap<data::DataCompositionPtr, ItemView> items;
    engine::Ref<TemplateProvider> templateProvider;
    engine::Ref<PooledTemplateProvider> pooledTemplateProvider;
};

}  // namespace kvr::content
