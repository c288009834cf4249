/*
 * Adds the engine's types to the `Types` registry in one fixed order: scene types and text assets
 * first, then the audio, drawing, text, canvas and control types through their modules' own
 * functions, and the animation, collider and rigid body types last.
 */
#include "engine/register_types.h"

#include "engine/animation/animator.h"
#include "engine/assets/asset.h"
#include "engine/audio/register_types.h"
#include "engine/canvas/register_types.h"
#include "engine/controls/register_types.h"
#include "engine/drawing/register_types.h"
#include "engine/physics/rigid_body.h"
#include "engine/picking/collider.h"
#include "engine/scene/rect_transform.h"
#include "engine/text/register_types.h"
#include "engine/types/type_registry.h"

namespace kvr::engine {

void RegisterTypes() {
    Types::Register<SceneObject, Transform, RectTransform, TextAsset>();
    RegisterAudioTypes();
    RegisterDrawingTypes();
    RegisterTextTypes();
    RegisterCanvasTypes();
    RegisterControlTypes();
    Types::Register<Animator, AnimatorController, BoxCollider, RigidBody>();
}

}  // namespace kvr::engine
