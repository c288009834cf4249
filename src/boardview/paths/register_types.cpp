/*
 * Makes the path components known to the engine's type registry; it has to run before these types
 * are looked up there, and a new path type must be added to one of its lists.
 */
#include "boardview/paths/register_types.h"

#include "boardview/paths/path_followers.h"
#include "boardview/paths/path_groups.h"
#include "boardview/paths/path_keys.h"
#include "boardview/paths/path_meshes.h"
#include "engine/types/type_registry.h"

namespace kvr::boardview {

void RegisterPathTypes() {
    using engine::Types::Register;
    Register<UnitPath, UnitPathGroup, ContextualUnitPathGroup, UnitPathGroupOverride, PathZindle, RelativePathZindle>();
    Register<PathZindleAnimator, PathZindleJoint, PathZindleFollower, DistributeOnPath>();
    Register<PathZindleRoad, PathZindleTorus>();
}

}  // namespace kvr::boardview
