#pragma once

#include <string>

#include "engine/animation/animator.h"

namespace kvr::core {

/// Lets controls and animations drive one flag of an animator.
class ToggleParameterBehaviour final : public engine::Component {
public:
    static void Describe(engine::Type<ToggleParameterBehaviour>& type);

    bool IsActive() const { return animator->GetBool(parameterName); }
    void Toggle() { SetParameter(!IsActive()); }
    void SetParameter(bool isActive) { animator->SetBool(parameterName, isActive); }
    void SetParameterInverse(bool isActive) { SetParameter(!isActive); }

    void OnCreate() override;

    std::string parameterName = "ParamName";
    bool startsActive = false;
    /// When absent, that of its own object, which must have one.
    engine::Ref<engine::Animator> animator;
};

}  // namespace kvr::core
