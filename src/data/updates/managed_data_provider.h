#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "data/composition/data_composition.h"
#include "data/updates/update_manager.h"

namespace kvr::data {

class ManagedDataObserver;

/// Carries a composition to the managed observers on its object and below.
class ManagedDataProvider : public engine::Component {
public:
    const DataCompositionPtr& Data() const { return data; }
    /// Another composition, or none, is republished at once.
    void SetData(DataCompositionPtr value);

    /// Calls its `Republish` at once.
    void AddObserver(ManagedDataObserver& observer);
    void RemoveObserver(ManagedDataObserver& observer);

private:
    std::vector<engine::Ref<ManagedDataObserver>> observers;
    DataCompositionPtr data;
};

/// Follows the nearest provider for as long as it is enabled. In a scene without an `UpdateManager` it does nothing.
class ManagedDataObserver : public DirtyBehaviour {
public:
    /// Takes what it needs from the provider's composition.
    virtual void Republish() = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    /// Null without a provider, or while that has none.
    DataCompositionPtr providedData() const { return provider ? provider->Data() : nullptr; }
    /// Moves its registration from one model to the next, either of which may be null, and marks itself dirty.
    void switchModel(const DataComponent* from, const DataComponent* to);

private:
    engine::Ref<UpdateManager> um;
    engine::Ref<ManagedDataProvider> provider;
};

/// Draws the composition's `T` in the pass after it has arrived, and whenever it is announced.
template <class T>
class ManagedDataObserverOf : public ManagedDataObserver {
public:
    const std::shared_ptr<T>& Model() const { return model; }
    void SetModel(std::shared_ptr<T> value) {
        if (value == model) return;
        switchModel(model.get(), value.get());
        model = std::move(value);
    }

    /// Throws for a composition without a `T`.
    void Republish() override {
        const DataCompositionPtr composition = providedData();
        SetModel(composition ? composition->GetOne<T>() : nullptr);
    }
    void DirtyUpdate() override { model ? dirtyUpdate() : cleanup(); }

    void OnDisable() override {
        ManagedDataObserver::OnDisable();
        SetModel(nullptr);
    }

protected:
    virtual void dirtyUpdate() {}
    /// In place of `dirtyUpdate`, while there is no model.
    virtual void cleanup() {}

private:
    std::shared_ptr<T> model;
};

}  // namespace kvr::data
