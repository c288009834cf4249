#pragma once

#include "content/pools/template_pool.h"
#include "data/views/subscription_provider.h"

namespace kvr::content {

/// An item of a data-driven list, or the template of one.
using ItemView = engine::Ref<data::SubscriptionProvider>;

/// Beside a `ProviderInstantiator`: picks the template for each composition.
class TemplateProvider : public engine::Component {
public:
    /// May be absent.
    virtual ItemView GetTemplateForData(const data::DataCompositionPtr& composition) = 0;
};

/// Beside a `ProviderInstantiator`: lends it instances from pools.
class PooledTemplateProvider : public engine::Component {
public:
    /// A composition without a pool is logged, and gets none.
    ItemView GetTemplateInstanceForData(const data::DataCompositionPtr& composition,
                                        const engine::Ref<engine::Transform>& parentTransform = {});
    /// An instance that it has not lent is logged, and left alone.
    void ReleaseTemplateInstance(const ItemView& instance);
    bool HasLent(const ItemView& instance) const { return instanceToPoolMap.contains(instance); }

protected:
    using PoolPtr = std::shared_ptr<TemplatePoolOf<data::SubscriptionProvider>>;

    virtual PoolPtr getTemplatePoolForData(const data::DataCompositionPtr& composition) = 0;

private:
    engine::OrderedMap<ItemView, PoolPtr> instanceToPoolMap;
};

/// One pool for every composition.
class PooledSingleTemplateProvider : public PooledTemplateProvider {
public:
    static void Describe(engine::Type<PooledSingleTemplateProvider>& type);

    void OnCreate() override;

    ItemView template_;
    /// Below 0, no limit.
    int maxPoolSize = 0;
    int initialPoolSize = 0;
    /// Where free instances wait; without one, below this object.
    engine::Ref<engine::Transform> defaultInstanceParent;

protected:
    PoolPtr getTemplatePoolForData(const data::DataCompositionPtr&) override { return templatePool; }

private:
    PoolPtr templatePool;
};

}  // namespace kvr::content
