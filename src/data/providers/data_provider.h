#pragma once

#include <concepts>

#include "core/models/versioned_model.h"
#include "core/services/finder.h"
#include "data/providers/async_data.h"
#include "engine/scene/component.h"

namespace kvr::data {

/// A component that owns one kind of shared data and publishes it as a model. A subclass calls `markDirty` when its
/// data changes, and `setInitialized` when the data has arrived or is dropped.
class DataProvider : public engine::Component, public core::VersionedModel, public virtual IInitializable {
public:
    bool Initialized() const override { return initialized; }

    /// Throws when the scene has none.
    template <std::derived_from<DataProvider> T>
    static engine::Ref<T> Get() {
        return core::Finder::FindOrThrow<T>();
    }
    template <std::derived_from<DataProvider> T>
    static bool Get(engine::Ref<T>& provider) {
        return core::Finder::TryFind(provider);
    }

protected:
    DataProvider() = default;

    /// Another value than before is a change of the model.
    virtual void setInitialized(bool value);
    /// Throws `InvalidOperationException` unless `Initialized` answers as expected.
    void requireInitialized(bool expected = true) const;

private:
    bool initialized = false;
};

}  // namespace kvr::data
