#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace kvr::companion {

class BaseGryt;
class DisableGryt;

/// Runs the scene's hover pop-ups, and lets at most one be active. It is found through the service locator.
class GrytManager final : public engine::Component {
public:
    static void Describe(engine::Type<GrytManager>& type);

    void RegisterGryt(const engine::Ref<BaseGryt>& gryt);
    void UnregisterGryt(const engine::Ref<BaseGryt>& gryt);
    /// Ends the pop-up of the source that was current. False while pop-ups are switched off.
    bool SetCurrent(const engine::Ref<BaseGryt>& gryt);

    /// Pop-ups stay off until every source has enabled them again.
    void DisableGryt(const engine::Ref<companion::DisableGryt>& source);
    void EnableGryt(const engine::Ref<companion::DisableGryt>& source);

    void OnFrame() override;

    /// For how many seconds a click or a scroll hides the active pop-up.
    float resetDelay = 1;

private:
    void endCurrent();

    std::vector<engine::Ref<BaseGryt>> allGryt;
    /// This frame's copy of `allGryt`, which a pop-up may change as it begins or ends.
    std::vector<engine::Ref<BaseGryt>> due;
    engine::Ref<BaseGryt> current;
    std::vector<engine::Ref<companion::DisableGryt>> grytDisabledSources;
};

/// Switches pop-ups off from its start, for as long as it is enabled.
class DisableGryt final : public engine::Component {
public:
    static void Describe(engine::Type<DisableGryt>& type);

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<GrytManager> grytManager;
};

}  // namespace kvr::companion
