/*
 * Hands out placeholders for unknown keys from one shared cache, whose single mutex each function
 * takes before it touches the map.
 */
#include "data/attributes/missing_attribute.h"

#include <mutex>

#include "engine/base/global.h"
#include "engine/types/type.h"

namespace kvr::data {

const engine::TypeInfo& MissingAttribute::ValueType() const {
    return engine::TypeOf<engine::Value>();
}

namespace MissingAttributes {
namespace {

struct Cache {
    std::mutex mutex;
    engine::OrderedMap<int, ReadOnlyAttribute> missingAttributes;
};

}  // namespace

ReadOnlyAttribute GetAttribute(int name) {
    Cache& cache = engine::Global<Cache>::Get();
    const std::scoped_lock lock(cache.mutex);
    if (const ReadOnlyAttribute* cached = cache.missingAttributes.TryGet(name)) return *cached;
    const auto placeholder = std::make_shared<MissingAttribute>(name);
    // Once 1024 keys are held, a further key still gets a placeholder, but a fresh one at each
    // call, so pointer identity holds only for cached keys.
    if (cache.missingAttributes.size() < Capacity) cache.missingAttributes.Add(name, placeholder);
    return placeholder;
}

std::vector<int> Names() {
    Cache& cache = engine::Global<Cache>::Get();
    const std::scoped_lock lock(cache.mutex);
    std::vector<int> names;
    for (const auto& [name, placeholder] : cache.missingAttributes) names.push_back(name);
    return names;
}

void Clear() {
    Cache& cache = engine::Global<Cache>::Get();
    const std::scoped_lock lock(cache.mutex);
    // Placeholders already handed out live on with their holders; a later request for the same key
    // makes a new object.
    cache.missingAttributes.clear();
}

}  // namespace MissingAttributes
}  // namespace kvr::data
