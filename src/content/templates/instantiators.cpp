/*
 * Makes copies of templates in three ways that differ in what they remember. The triggered one
 * holds a single copy and returns it until it is destroyed, the child one makes a further copy on
 * every call and forgets it, and the runtime data remembers just its latest. The `Describe`
 * functions publish fields and operations under text names, which need not equal the member names:
 * `template_` appears as "template".
 */
#include "content/templates/instantiators.h"

#include "core/scene/instantiate_util.h"
#include "engine/scene/instantiate.h"

namespace kvr::content {

using engine::Ref;
using engine::SceneObject;
using engine::Type;

void TriggeredInstantiator::Describe(Type<TriggeredInstantiator>& type) {
    type.Base<Component>()
        .Field("Template", &TriggeredInstantiator::Template)
        .Field("ZeroOutTransform", &TriggeredInstantiator::ZeroOutTransform)
        .Field("siblingIndex", &TriggeredInstantiator::siblingIndex)
        .Operation("AnimationInstantiate", &TriggeredInstantiator::AnimationInstantiate)
        .Operation("DestroyInstance", &TriggeredInstantiator::DestroyInstance);
}

// Creates at most one instance, but runs `configureInstance` on every call, even with an absent
// instance. Overrides must therefore check for null and bear being repeated on the same instance.
Ref<SceneObject> TriggeredInstantiator::Instantiate() {
    if (Template && !instance) {
        instance = core::InstantiateUtil::Instantiate(Template, transform(), ZeroOutTransform);
        if (siblingIndex >= 0) instance->transform().SetSiblingIndex(siblingIndex);
    }
    configureInstance(instance);
    return instance;
}

void TriggeredInstantiator::DestroyInstance() {
    if (!instance) return;
    cleanupInstance(instance);
    // The field is emptied before `Destroy` runs, so `Instantiated` is false from here on and the
    // next `Instantiate` makes a new copy.
    Destroy(std::exchange(instance, nullptr));
}

void ChildTemplateInstantiator::Describe(Type<ChildTemplateInstantiator>& type) {
    type.Base<Component>()
        .Field("childTemplate", &ChildTemplateInstantiator::childTemplate)
        .Operation("Instantiate", &ChildTemplateInstantiator::Instantiate)
        .Operation("RemoveChildren", &ChildTemplateInstantiator::RemoveChildren);
}

Ref<SceneObject> ChildTemplateInstantiator::Instantiate() {
    if (!childTemplate) return nullptr;
    return engine::Instantiate(childTemplate, transform())->sceneObject();
}

void ChildTemplateInstantiator::RemoveChildren() {
    for (const auto& child : transform().Children()) {
        if (child) DestroyImmediate(child->sceneObject());
    }
}

void RuntimeTemplateData::Describe(Type<RuntimeTemplateData>& type) {
    type.Field("template", &RuntimeTemplateData::template_).Field("container", &RuntimeTemplateData::container);
}

// Overwrites `instance` without destroying the copy before it, which stays in the scene.
SceneObject& RuntimeTemplateData::CreateInstance() {
    instance = engine::Instantiate(template_, container);
    return instance->sceneObject();
}

void RuntimeTemplateData::DestroyInstance() {
    if (instance) Destroy(instance->sceneObject());
}

}  // namespace kvr::content
