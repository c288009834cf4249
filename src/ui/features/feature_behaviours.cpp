/*
 * Keeps scene objects in step with one feature of the switchboard. The base class prepares the
 * feature's name, lets the derived class fetch what it controls through start, and then sets the
 * model; dirtyUpdate in each derived class applies what Bulwarked reports.
 */
#include "ui/features/feature_behaviours.h"

#include "core/scene/scene_object_util.h"
#include "core/services/finder.h"
#include "core/text/format.h"
#include "core/text/strings.h"

namespace kvr::ui {

using namespace engine;

void FeatureBehaviour::Describe(Type<FeatureBehaviour>& type) {
    type.Base<Component>()
        .Field("Feature", &FeatureBehaviour::Feature)
        .Field("disabledTooltipKey", &FeatureBehaviour::disabledTooltipKey);
}

void FeatureBehaviour::OnStart() {
    VersionedView::OnStart();
    Feature = core::Strings::ToLower(Feature);
    // This must precede SetModel, because dirtyUpdate uses the references that start fetches, such
    // as the button or the tooltip.
    start();
    SetModel(core::Finder::FindOrThrow<net::FeatureSwitchboard>());
    // Without a key the text stays null, and DisabledTooltip returns that null.
    if (!disabledTooltipKey.empty()) disabledText = std::make_shared<core::LocalizableText>(disabledTooltipKey);
}

void DisableFeatureButton::start() {
    button = core::SceneObjectUtil::GetComponentOrThrow<Selectable>(this);
}

void DisabledFeatureTooltipChange::Describe(Type<DisabledFeatureTooltipChange>& type) {
    type.Base<FeatureBehaviour>().Field("disabledTooltip", &DisabledFeatureTooltipChange::disabledTooltip);
}

void DisabledFeatureTooltipChange::start() {
    tooltip = core::SceneObjectUtil::GetComponentOrThrow<StringTooltipSource>(this);
    // Kept before an update can overwrite it, since this is the text that returns when the feature
    // opens.
    originalTooltip = tooltip->TooltipString();
}

void EventsForFeatureState::Describe(Type<EventsForFeatureState>& type) {
    type.Base<FeatureBehaviour>().Field("onFeatureStateChange", &EventsForFeatureState::onFeatureStateChange);
}

void EventsForFeatureState::dirtyUpdate() {
    // Until then a feature may count as closed merely because its status is unknown.
    if (Model()->Initialized()) onFeatureStateChange.Raise(!Bulwarked());
}

void FeatureSceneObject::Describe(Type<FeatureSceneObject>& type) {
    type.Base<FeatureBehaviour>()
        .Field("featureObject", &FeatureSceneObject::featureObject)
        .Field("EnabledWithFeature", &FeatureSceneObject::EnabledWithFeature)
        .Field("failSilently", &FeatureSceneObject::failSilently);
}

void FeatureSceneObject::dirtyUpdate() {
    // With EnabledWithFeature false, an open feature gives true == false and hides the object, and
    // a closed one shows it.
    if (featureObject) return featureObject->SetActive(!Bulwarked() == EnabledWithFeature);
    if (!failSilently) throw MissingReference(core::Format("Null ref to featureObject on {0}!", *this));
}

}  // namespace kvr::ui
