#pragma once

#include <array>
#include <string>

#include "boardview/effects/fx_unit.h"
#include "boardview/views/zindle_view.h"

namespace kvr::boardview {

/// Makes something happen to the piece that travels on a path, when the path raises the event it is wired to; the
/// path hands it the piece's view as a copy is prepared.
class EntityZindle : public engine::Component {
public:
    static void Describe(engine::Type<EntityZindle>& type);

    static constexpr std::array<const char*, 1> validMethods{"OnWaypointReached"};

    void Init(const engine::Ref<ZindleView>& view) { this->view = view; }
    virtual void OnWaypointReached() {}
    /// The operations that may be wired to a path's events.
    virtual const std::array<const char*, 1>& GetValidMethods() const { return validMethods; }

    engine::Ref<ZindleView> view;
};

/// Plays an animator trigger of the piece.
class SetTriggerZindle : public EntityZindle {
public:
    static void Describe(engine::Type<SetTriggerZindle>& type);

    /// An empty trigger does nothing.
    void OnWaypointReached() override;

    std::string trigger;
};

/// Spawns an effect on the piece each time.
class SpawnEffectZindle : public EntityZindle {
public:
    static void Describe(engine::Type<SpawnEffectZindle>& type);

    void OnWaypointReached() override;
    /// These act on the effect spawned last.
    void DetachAndTransitionOut();
    void TransitionOut();

    engine::Ref<FXUnit> fxTemplate;
    engine::Ref<FXUnit> instance;
};

}  // namespace kvr::boardview
