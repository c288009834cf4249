/*
 * Lends list items out of pools and takes each back into the pool it came from. The base provider
 * asks a derived class which pool serves a composition and notes the answer for the instance in
 * instanceToPoolMap, which release goes by. The single-template provider builds its one pool in
 * OnCreate, so a request before that finds no pool and is logged.
 */
#include "content/lists/template_providers.h"

#include "core/text/to_text.h"
#include "engine/base/log.h"

namespace kvr::content {

using namespace engine;

ItemView PooledTemplateProvider::GetTemplateInstanceForData(const data::DataCompositionPtr& composition,
                                                            const Ref<Transform>& parentTransform) {
    const PoolPtr pool = getTemplatePoolForData(composition);
    if (!pool) {
        Log::Error("Failed to get a valid template instance for data:\n" + core::ToText(composition), this);
        return nullptr;
    }
    const ItemView instance = pool->Request(parentTransform);
    // The entry shares ownership of the pool, which thus lives at least as long as the entry.
    instanceToPoolMap[instance] = pool;
    return instance;
}

void PooledTemplateProvider::ReleaseTemplateInstance(const ItemView& instance) {
    if (!instance) throw ArgumentNullException("instance");
    if (!HasLent(instance)) {
        return Log::Error("Tried to release a template instance " + instance->Name() +
                              ", which was not requested from this provider.",
                          this);
    }
    instanceToPoolMap.at(instance)->Release(instance);
    // Erased last, since the entry leads to the pool. A second release of the same instance then
    // fails HasLent and is only logged.
    instanceToPoolMap.erase(instance);
}

void PooledSingleTemplateProvider::Describe(Type<PooledSingleTemplateProvider>& type) {
    type.Base<Component>()
        .Field("template", &PooledSingleTemplateProvider::template_)
        .Field("maxPoolSize", &PooledSingleTemplateProvider::maxPoolSize)
        .Field("initialPoolSize", &PooledSingleTemplateProvider::initialPoolSize)
        .Field("defaultInstanceParent", &PooledSingleTemplateProvider::defaultInstanceParent);
}

// The fields are read once here, so changing them later does not alter the pool.
void PooledSingleTemplateProvider::OnCreate() {
    const Ref<Transform> parent = defaultInstanceParent ? defaultInstanceParent : Ref(&transform());
    templatePool = std::make_shared<PoolPtr::element_type>(template_, parent, maxPoolSize, initialPoolSize);
}

}  // namespace kvr::content
