/*
 * Creates one instance of the current platform's template beneath the component and takes it down
 * again on request. The base class holds the table and the logic; the two derived classes only
 * describe which kind of template their entries are. `Instantiate` picks an entry, lets it do the
 * copying and keeps the result, and `DestroyInstance` or `ClearInstance` empties that slot so that
 * a later call can fill it again.
 */
#include "ui/platform/platform_instantiators.h"

#include "core/text/format.h"
#include "engine/assets/scenes.h"
#include "engine/scene/transform.h"
#include "engine/types/type.h"

namespace kvr::ui {

using namespace engine;

namespace {

// `PlatformTable` unpacks a pair by position and builds it from two values in braces, so
// `Platform` must stay first, `Template` second, and no other data member may join them. `Entry`
// tells the table which class to create and to cast back to.
template <class T>
struct TemplatePair {
    using Entry = T;

    static void Describe(Type<TemplatePair>& type) {
        type.Field("Platform", &TemplatePair::Platform).Field("Template", &TemplatePair::Template);
    }

    std::uint32_t Platform = 0;
    T Template{};
};

using PlatformTransformTemplatePair = TemplatePair<PlatformDependentTemplate>;
using PlatformRectTransformTemplatePair = TemplatePair<PlatformDependentRectTransformTemplate>;

template <class Pair, class Instantiator>
void describeTemplates(Type<Instantiator>& type) {
    // The table keeps shared pointers to the base class, so a property converts it to and from a
    // list of values. Reading gives copies, and setting replaces the whole table.
    type.template Base<PlatformDependentInstantiator>().Property(
        "PlatformTemplates", [](Instantiator& self) { return self.Templates.template Pairs<Pair>(); },
        [](Instantiator& self, const std::vector<Pair>& pairs) { self.Templates.SetPairs(pairs); });
}

}  // namespace

void PlatformDependentInstantiator::Describe(Type<PlatformDependentInstantiator>& type) {
    using Self = PlatformDependentInstantiator;
    type.Base<Component>()
        .Field("createWhenCreated", &Self::createWhenCreated)
        .Operation("Event_Instantiate", &Self::Event_Instantiate)
        .Operation("DestroyInstance", &Self::DestroyInstance)
        .Operation("ClearInstance", &Self::ClearInstance);
}

Ref<SceneObject> PlatformDependentInstantiator::Instantiate() {
    // Looked up before the instance is checked, so a missing entry throws even while an instance
    // exists.
    const PlatformDependentTemplate& entry = getTemplateForPlatform();
    // An entry without a template yields null, which leaves `instance` empty, and the next call
    // tries again.
    if (!instance) instance = entry.Instantiate(transform());
    return instance;
}

void PlatformDependentInstantiator::DestroyInstance() {
    // The hook runs while the object still exists, so an override can still read it.
    if (instance) cleanupInstance(*instance);
    ClearInstance();
}

void PlatformDependentInstantiator::ClearInstance() {
    // The member is emptied before `Destroy` runs, so `Instantiated` already answers false to
    // anything called from there.
    Destroy(std::exchange(instance, nullptr));
}

void PlatformDependentInstantiator::OnCreate() {
    if (createWhenCreated) Instantiate();
}

const PlatformDependentTemplate& PlatformDependentInstantiator::getTemplateForPlatform() const {
    // The reference leads into the table and must not be kept once `Templates` is set anew.
    if (const PlatformDependentTemplate* entry = Templates.Current()) return *entry;
    throw KeyNotFoundException(core::Format("No template for scene {0} and platform {1} is defined on {2}.",
                                            Scenes::ActiveName(), PlatformUtil::CurrentPlatformAsString(), Name()));
}

void PlatformDependentTransformInstantiator::Describe(Type<PlatformDependentTransformInstantiator>& type) {
    describeTemplates<PlatformTransformTemplatePair>(type);
}

void PlatformDependentRectTransformInstantiator::Describe(Type<PlatformDependentRectTransformInstantiator>& type) {
    describeTemplates<PlatformRectTransformTemplatePair>(type);
}

}  // namespace kvr::ui
