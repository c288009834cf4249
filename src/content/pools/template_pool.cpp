/*
 * Reuses instances of templates instead of making and destroying one for each use. A request takes
 * a waiting instance or makes one, moves it below the caller's transform and activates it; a
 * release deactivates it, moves it back below the pool's parent and resets its transform. The
 * group picks the pool by template and otherwise instantiates and destroys directly, so an
 * instance must be released with the template it was requested with.
 */
#include "content/pools/template_pool.h"

#include "core/scene/instantiate_util.h"
#include "engine/base/log.h"

namespace kvr::content {

using namespace engine;

namespace {

void discard(const TemplatePool::Instance& instance) {
    if (instance) Destroy(instance->sceneObject());
}

}  // namespace

// Preloading calls `make` while `pool` is still being constructed, so `pool` must stay declared
// after the members that `make` reads: `Template`, `zeroOutNewInstance`, `parent` and
// `initialize`. With `max` 5, a `preloaded` of 8 throws; with `max` -1 it makes 8, and a
// `preloaded` of -3 counts as 0.
TemplatePool::TemplatePool(Instance template_, Parent parent, int max, int preloaded,
                           std::function<void(const Instance&)> initialize)
    : Template(std::move(template_)),
      parent(std::move(parent)),
      initialize(std::move(initialize)),
      pool([this] { return make(); }, [this](const Instance& instance) { reset(instance); },
           max < 0 ? std::nullopt : std::optional<std::uint32_t>(max), discard, std::max(preloaded, 0)) {}

TemplatePool::Instance TemplatePool::make() {
    const Instance instance = core::InstantiateUtil::Instantiate(Template, parent, zeroOutNewInstance);
    if (initialize) initialize(instance);
    instance->sceneObject().SetActive(false);
    instance->transform().SetParent(parent);
    return instance;
}

void TemplatePool::reset(const Instance& instance) const {
    instance->sceneObject().SetActive(false);
    instance->transform().SetParent(parent);
    instance->transform().SetLocalPosition(Vector3(0));
    instance->transform().SetLocalScale(Vector3(1));
    instance->transform().SetRotation(Quaternion());
}

TemplatePool::Instance TemplatePool::Request(const Parent& transform) {
    Instance instance = pool.Get();
    while (!instance) instance = pool.Get();
    // Comes before activation, so that the instance becomes active already in its final place.
    instance->transform().SetParent(transform ? transform : parent, worldPositionStays ? Keep::World : Keep::Local);
    instance->sceneObject().SetActive(true);
    return instance;
}

void TemplatePool::EmptyPool() {
    pool.Empty(discard);
}

TemplatePoolGroup::TemplatePoolGroup(const std::vector<std::shared_ptr<TemplatePool>>& pools) {
    for (const auto& pool : pools) AddPool(pool);
}

TemplatePoolGroup::Instance TemplatePoolGroup::request(const Instance& template_,
                                                       const TemplatePool::Parent& transform) {
    if (!template_) {
        Log::Error("Null template requested in TemplatePoolGrouping, unsupported");
        return nullptr;
    }
    if (HasPool(template_)) return poolLookup.at(template_)->Request(transform);
    return core::InstantiateUtil::Instantiate(template_, transform, ZeroOutNewIntance);
}

void TemplatePoolGroup::Release(const Instance& template_, const Instance& instance) {
    if (!template_) return Log::Error("Null template to be released in TemplatePoolGrouping, unsupported");
    // Goes by the template alone: nothing checks that the instance was made from it.
    if (HasPool(template_)) return poolLookup.at(template_)->Release(instance);
    discard(instance);
}

void TemplatePoolGroup::EmptyPool(const Instance& template_) {
    if (HasPool(template_)) poolLookup.at(template_)->EmptyPool();
}

void TemplatePoolGroup::EmptyAllPools() {
    for (const auto& [template_, pool] : poolLookup) pool->EmptyPool();
}

std::string TemplatePoolGroup::GetStatistics() const {
    std::string text;
    for (const auto& [template_, pool] : poolLookup) text += pool->GetStatistics() + "\n";
    return text;
}

}  // namespace kvr::content
