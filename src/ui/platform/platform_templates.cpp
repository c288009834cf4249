/*
 * Copies a template under a parent and places the copy, or picks a template by platform and hands
 * it out as it is. For copies, the base class does the common steps and then calls `configure`,
 * where the rect version adds its anchors. `OnDemandPlatformTemplate` stands apart from both: it
 * searches its own list and asks `PlatformUtil` itself.
 */
#include "ui/platform/platform_templates.h"

#include "core/logging/debug.h"
#include "core/scene/instantiate_util.h"
#include "engine/scene/rect_transform.h"
#include "engine/types/type.h"
#include "ui/platform/platform_util.h"

namespace kvr::ui {

using namespace engine;

void PlatformDependentTemplate::Describe(Type<PlatformDependentTemplate>& type) {
    type.Field("Template", &PlatformDependentTemplate::Template)
        .Field("ZeroOutTransform", &PlatformDependentTemplate::ZeroOutTransform)
        .Field("SiblingIndex", &PlatformDependentTemplate::SiblingIndex);
}

Ref<SceneObject> PlatformDependentTemplate::Instantiate(Transform& parent) const {
    if (!Template) return nullptr;
    Ref<SceneObject> copy = core::InstantiateUtil::Instantiate(Template, parent, ZeroOutTransform);
    // Index 0 makes the copy the first child; the default of -1 skips the call.
    if (SiblingIndex >= 0) copy->transform().SetSiblingIndex(SiblingIndex);
    // Runs last, so that what an override sets isn't undone by the steps before it.
    configure(*copy);
    return copy;
}

void PlatformDependentRectTransformTemplate::Describe(Type<PlatformDependentRectTransformTemplate>& type) {
    using Self = PlatformDependentRectTransformTemplate;
    type.Base<PlatformDependentTemplate>()
        .Field("anchorMax", &Self::anchorMax)
        .Field("anchorMin", &Self::anchorMin)
        .Field("offsetMax", &Self::offsetMax)
        .Field("offsetMin", &Self::offsetMin);
}

void PlatformDependentRectTransformTemplate::configure(SceneObject& copy) const {
    RectTransform& rect = copy.rectTransform();
    // These four calls replace the anchors and offsets that the copy brought from its template.
    rect.SetAnchorMax(anchorMax);
    rect.SetAnchorMin(anchorMin);
    rect.SetOffsetMax(offsetMax);
    rect.SetOffsetMin(offsetMin);
}

void OnDemandPlatformTemplate::Pair::Describe(Type<Pair>& type) {
    type.Field("Platform", &Pair::Platform).Field("Template", &Pair::Template);
}

void OnDemandPlatformTemplate::Describe(Type<OnDemandPlatformTemplate>& type) {
    type.Field("entries", &OnDemandPlatformTemplate::entries);
}

Ref<SceneObject> OnDemandPlatformTemplate::GetTemplate() const {
    Ref<SceneObject> fallback;
    for (const Pair& entry : entries) {
        // A current entry without a template is passed over so that the default can serve. The
        // default is only remembered, since a current entry may still follow. With (1, A), (2,
        // none), (2, B) and default 1, platform 2 gets B and platform 3 gets A.
        if (entry.Platform == PlatformUtil::CurrentPlatform() && entry.Template) return entry.Template;
        if (entry.Platform == PlatformUtil::DefaultPlatform()) fallback = entry.Template;
    }
    if (!fallback) core::Debug::LogError("No template found for current or default platform");
    return fallback;
}

}  // namespace kvr::ui
