#pragma once

#include <cstdint>
#include <vector>

#include "content/templates/instantiators.h"
#include "engine/routines/routine.h"

namespace kvr::menus {

struct LevelInstantiator {
    static void Describe(engine::Type<LevelInstantiator>& type);

    /// From 1 to 11.
    std::int32_t Level = 1;
    engine::Ref<engine::SceneObject> Target;
};

/// Shows, in a match scene, the object of the level whose tray the player uses, for as long as a match is
/// initialized. Games passed around one device, and levels without an entry, show `defaultTarget`. The level and the
/// match type are those of the moment the component starts.
class InstantiateByLevel final : public content::TriggeredInstantiator {
public:
    static void Describe(engine::Type<InstantiateByLevel>& type);

    void OnStart() override;

    std::vector<LevelInstantiator> targetList;
    engine::Ref<engine::SceneObject> defaultTarget;

private:
    engine::Routine follow();
};

}  // namespace kvr::menus
