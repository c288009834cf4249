/*
 * Places drawn data objects by means of animated roots. `Initialize` pairs the objects by index
 * with the `RenderRoot`s found below the animator and gives each root its object's starting
 * configuration. `updateCards` later walks the same pairs, and each root passes its object's
 * configuration through its modules, which may change it in place. A root collects its modules in
 * `OnCreate`, so an update before that only follows the static path.
 */
#include "boardview/rendering/render_animator.h"

#include <algorithm>

#include "boardview/rendering/module_order.h"
#include "data/composition/lookups.h"
#include "engine/base/exceptions.h"

namespace kvr::boardview {

using engine::Inactive;

namespace {

// Gives "null" for a missing object and an empty string for one without a name, so the exception's
// text tells the two apart.
std::string nameOf(const data::DataCompositionPtr& object) {
    if (!object) return "null";
    const auto name = object->TryGetOne<data::NameLookup>();
    return name ? name->Name().value_or("") : "";
}

}  // namespace

void RenderRootStaticPath::Describe(engine::Type<RenderRootStaticPath>& type) {
    type.Base<Component>().Field("animationEndPoint", &RenderRootStaticPath::animationEndPoint);
}

void RenderRootModule::Describe(engine::Type<RenderRootModule>& type) {
    type.Base<Component>();
}

void RenderRoot::Describe(engine::Type<RenderRoot>& type) {
    type.Base<Component>().Field("staticPath", &RenderRoot::staticPath);
}

void RenderRoot::OnCreate() {
    modules = ModulesInOrder<RenderRootModule>(sceneObject());
    started = true;
}

void RenderRoot::SetInitialConfig(const ui::VisibilityConfiguration& value) {
    initialConfig = std::static_pointer_cast<ui::VisibilityConfiguration>(value.Clone());
    // After `OnCreate` a new start is only stored for `InitialConfig`, and the transform stays
    // where it is.
    if (!started) initialConfig->Transform.ApplyToTransform(transform());
}

void RenderRoot::UpdateCard(const data::DataCompositionPtr& data, ui::VisibilityConfiguration& configuration) {
    if (staticPath) transform().TakeWorldPose(staticPath->transform().WorldPose());
    // Walks a copy, so a module that changes the list during its update can't invalidate the loop;
    // empty references are skipped.
    for (const engine::Ref<RenderRootModule>& module : std::vector(modules)) {
        if (module) module->UpdateCard(*this, data, configuration);
    }
}

void RenderAnimator::Describe(engine::Type<RenderAnimator>& type) {
    type.Base<Component>()
        .Field("layer", &RenderAnimator::layer)
        .Operation("SelfDestruct", &RenderAnimator::SelfDestruct);
}

void RenderAnimator::awake() {
    RenderRequester::awake();
    register_();
}

void RenderAnimator::Initialize(const ui::VisibilityMap& configurations,
                                const std::vector<data::DataCompositionPtr>& objects) {
    compositions = objects;
    roots = sceneObject().GetComponentsInChildren<RenderRoot>(Inactive::Include);
    // The shorter list decides: 3 objects and 2 roots make 2 pairs, and the third object is
    // neither looked up nor placed.
    const std::size_t count = std::min(compositions.size(), roots.size());
    for (std::size_t i = 0; i < count; ++i) {
        const auto* found = configurations.TryGet(compositions[i]);
        if (!found || !*found) {
            throw engine::ArgumentException("No initital config found for entity: " + nameOf(compositions[i]));
        }
        roots[i]->SetInitialConfig(**found);
    }
}

void RenderAnimator::updateCards(ui::VisibilityMap& cards) {
    const std::size_t count = std::min(compositions.size(), roots.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (roots[i]) roots[i]->UpdateCard(compositions[i], getConfig(cards, compositions[i]));
    }
}

void RenderAnimator::SelfDestruct() {
    engine::Destroy(sceneObject());
}

}  // namespace kvr::boardview
