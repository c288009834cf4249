#pragma once

#include <functional>
#include <utility>

#include "engine/base/ordered_map.h"

namespace kvr::data {

/// An item that names its own key: a record with `GetKey`, or a pointer or `Ref` to one.
template <class V, class K>
concept LocalData = requires(const V& item) { K(item.GetKey()); } || requires(const V& item) { K(item->GetKey()); };

/// A small table of the named things that a component is given in scene data. A later item replaces an earlier one
/// under the same key.
template <class K, class V>
class LocalDataManager {
public:
    void Ingest(const V& item) { Ingest(item, keyOf(item)); }
    void Ingest(V item, const K& key) { itemsMap.insert_or_assign(key, std::move(item)); }
    void IngestAll(const auto& items) {
        for (const V& item : items) Ingest(item);
    }
    void IngestAll(const auto& items, auto keyFor) {
        for (const V& item : items) Ingest(item, std::invoke(keyFor, item));
    }

    /// Null for an unknown key; valid until the next change.
    const V* TryGetValue(const K& key) const { return itemsMap.TryGet(key); }
    /// An empty `V` for an unknown key.
    V Get(const K& key) const {
        const V* item = TryGetValue(key);
        return item ? *item : V();
    }

    /// Removes whatever is stored under the item's key; false when nothing is.
    bool Remove(const V& item) { return itemsMap.erase(keyOf(item)); }

private:
    static K keyOf(const LocalData<K> auto& item) {
        if constexpr (requires { item.GetKey(); }) {
            return item.GetKey();
        } else {
            return item->GetKey();
        }
    }

    engine::OrderedMap<K, V> itemsMap;
};

}  // namespace kvr::data
