#pragma once

#include <algorithm>
#include <optional>
#include <vector>

#include "core/services/finder.h"
#include "data/updates/update_manager.h"
#include "engine/types/type.h"

namespace kvr::ui {

/// Combines the validators on its object late in each frame, and tells its subclass of the first result and of each
/// change. `T` is the validators' interface, which has `bool Valid()`; they are collected once, at the start.
template <class T>
class AbstractValidationResolver : public data::DirtyBehaviour {
public:
    enum class ActiveType { Any, All };
    BOOST_DESCRIBE_NESTED_ENUM(ActiveType, Any, All)

    static void Describe(engine::Type<AbstractValidationResolver>& description) {
        description.template Base<data::DirtyBehaviour>().Field("type", &AbstractValidationResolver::type);
    }

    /// False before the first result.
    bool Valid() const { return valid.value_or(false); }

    void OnStart() override {
        validators = sceneObject().template GetComponents<T>();
        core::Finder::FindOrThrow(updateManager);
        initializeValidatable();
    }

    void OnLateFrame() override {
        const bool result = resolve();
        if (std::exchange(valid, result) != result) onValidate();
    }

    ActiveType type = ActiveType::All;

protected:
    virtual void initializeValidatable() {}
    /// Applies `Valid`.
    virtual void onValidate() = 0;

    std::vector<engine::Ref<T>> validators;
    engine::Ref<data::UpdateManager> updateManager;

private:
    bool resolve() const {
        const auto holds = [](const engine::Ref<T>& validator) { return validator->Valid(); };
        if (type == ActiveType::Any) return std::ranges::any_of(validators, holds);
        return type == ActiveType::All && std::ranges::all_of(validators, holds);
    }

    std::optional<bool> valid;
};

}  // namespace kvr::ui
