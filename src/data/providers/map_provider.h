#pragma once

#include "data/containers/versioned_map.h"
#include "data/providers/data_provider.h"

namespace kvr::data {

/// A provider whose data is one map that is filled once.
template <class K, class V>
class MapProvider : public DataProvider {
public:
    std::uint64_t Version() override { return DataProvider::Version() + writableAll.Version(); }

    /// Throws `InvalidOperationException` before the provider is initialized.
    ReadOnlyVersionedMap<K, V> All() const {
        requireInitialized();
        return writableAll;
    }

    /// Throws `InvalidOperationException` when it is initialized already.
    virtual void Initialize(const engine::OrderedMap<K, V>& entries) {
        requireInitialized(false);
        writableAll.Set(entries);
        setInitialized(true);
    }

protected:
    VersionedMap<K, V> writableAll;
};

}  // namespace kvr::data
