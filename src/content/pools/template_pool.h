#pragma once

#include "content/pools/pool.h"
#include "engine/scene/transform.h"

namespace kvr::content {

/// Instances of one template, which wait inactive below a parent between uses.
class TemplatePool {
public:
    using Instance = engine::Ref<engine::Component>;
    using Parent = engine::Ref<engine::Transform>;

    /// A `max` below 0 is no limit. `initialize` runs once on each new instance.
    TemplatePool(Instance template_, Parent parent, int max, int preloaded = 0,
                 std::function<void(const Instance&)> initialize = {});
    TemplatePool(const TemplatePool&) = delete;
    TemplatePool& operator=(const TemplatePool&) = delete;
    virtual ~TemplatePool() = default;

    /// A live, active instance below `transform`, or else below the pool's parent.
    Instance Request(const Parent& transform = {});
    void Release(const Instance& instance) { pool.Release(instance); }
    /// Destroys the free instances.
    void EmptyPool();
    std::string GetStatistics() const { return Template->Name() + " " + pool.GetStatistics(); }

    const Instance Template;
    bool zeroOutNewInstance = true;
    bool worldPositionStays = false;

private:
    Instance make();
    void reset(const Instance& instance) const;

    Parent parent;
    std::function<void(const Instance&)> initialize;
    Pool<Instance> pool;
};

template <class T>
class TemplatePoolOf : public TemplatePool {
public:
    TemplatePoolOf(engine::Ref<T> template_, Parent parent, int max, int preloaded = 0,
                   std::function<void(T&)> initialize = {})
        : TemplatePool(template_, parent, max, preloaded, [initialize](const Instance& made) {
              if (initialize) initialize(*made.As<T>());
          }) {}

    engine::Ref<T> Request(const Parent& transform = {}) { return TemplatePool::Request(transform).template As<T>(); }
};

/// Pools by their template. A template without one is simply copied, and its instances destroyed.
class TemplatePoolGroup {
public:
    using Instance = TemplatePool::Instance;

    explicit TemplatePoolGroup(const std::vector<std::shared_ptr<TemplatePool>>& pools = {});

    bool HasPool(const Instance& template_) const { return poolLookup.contains(template_); }
    /// A second pool for a template is ignored.
    void AddPool(const std::shared_ptr<TemplatePool>& pool) { poolLookup.try_emplace(pool->Template, pool); }

    template <class T>
    engine::Ref<T> Request(const engine::Ref<T>& template_, const TemplatePool::Parent& transform = {}) {
        return request(template_, transform).template As<T>();
    }
    void Release(const Instance& template_, const Instance& instance);
    void EmptyPool(const Instance& template_);
    void EmptyAllPools();
    std::string GetStatistics() const;

    bool ZeroOutNewIntance = true;

private:
    Instance request(const Instance& template_, const TemplatePool::Parent& transform);

    engine::OrderedMap<Instance, std::shared_ptr<TemplatePool>> poolLookup;
};

}  // namespace kvr::content
