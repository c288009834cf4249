#pragma once

#include <cstdint>
#include <utility>

#include "core/models/versioned_model.h"
#include "data/models/model_ref.h"
#include "engine/scene/component.h"

namespace kvr::data {

/// A component that draws one model, in each frame in which the model's version has moved. A subclass sets the model,
/// typically in `OnStart`, and calls the base of each handler that it overrides.
template <class T>
class VersionedView : public engine::Component {
public:
    virtual const ModelRef<T>& Model() const { return model; }
    /// Another model is drawn at the next check, not here.
    virtual void SetModel(ModelRef<T> value) {
        if (value == model) return;
        model = std::move(value);
        cachedModelVersion = 0;
        modelChanged();
    }

    void OnStart() override { started = true; }
    void OnEnable() override {
        if (started) drawIfChanged();
    }
    void OnFrame() override { drawIfChanged(); }

protected:
    virtual std::uint64_t currentModelVersion() { return Model()->Version(); }
    virtual void modelChanged() {}
    /// Draws the model.
    virtual void dirtyUpdate() = 0;

    bool started = false;

private:
    void drawIfChanged() {
        if (!Model() || currentModelVersion() == cachedModelVersion) return;
        cachedModelVersion = currentModelVersion();
        dirtyUpdate();
    }

    std::uint64_t cachedModelVersion = 0;
    ModelRef<T> model;
};

}  // namespace kvr::data
