/*
 * Sorts the device into a low or a high tier by its graphics memory, and lets components adapt
 * their objects to it. The detected tier travels through a preference, which is written in one
 * component's `OnCreate` and read in that of the others. The base class tests the requirement and
 * calls one of two hooks, in which the subclasses switch animator parameters, objects or a
 * material.
 */
#include "companion/quality/quality_tiers.h"

#include "companion/startup/playden_prefs.h"
#include "core/platform/kvr_application.h"
#include "engine/animation/animator.h"
#include "engine/device/system_info.h"
#include "engine/drawing/meshes/mesh_renderer.h"

namespace kvr::companion {

using namespace engine;

void PlayDenAutoDetectQuality::OnCreate() {
    constexpr int LowEndMegabytes = 512;
    // The limit itself is low end: 512 MB counts as low, 513 MB as high.
    PlaydenPrefs::Get().RenderDeviceLowEnd.SetWithoutSave(SystemInfo::Current().graphics.memoryMB <= LowEndMegabytes);
}

void PlaydenQualityDependentBehaviour::Describe(Type<PlaydenQualityDependentBehaviour>& type) {
    type.Base<Component>()
        .Field("qualityRequirement", &PlaydenQualityDependentBehaviour::qualityRequirement)
        .Field("requirementType", &PlaydenQualityDependentBehaviour::requirementType)
        .Field("ignoreFailure", &PlaydenQualityDependentBehaviour::ignoreFailure)
        .Field("mobileOnly", &PlaydenQualityDependentBehaviour::mobileOnly);
}

void PlaydenQualityDependentBehaviour::OnCreate() {
    // Elsewhere neither hook runs, not even the one for failure, so the object stays as authored.
    // The editor is treated like a mobile device.
    if (mobileOnly && !core::KVRApplication::isMobilePlatform() && !core::KVRApplication::isEditor()) return;
    if (isMetBy(PlaydenPrefs::Get().RenderDeviceLowEnd.Get() ? QualityLevel::Low : QualityLevel::High)) {
        meetsQualityRequirement();
    } else if (!ignoreFailure) {
        failsQualityRequirement();
    }
}

// Takes the device's tier and tests it against the requirement. With `High` required,
// `MatchOrLower` accepts both tiers, while `MatchOrHigher` and `ExactMatch` accept only `High`.
bool PlaydenQualityDependentBehaviour::isMetBy(QualityLevel level) const {
    switch (requirementType) {
        case QualityRequirementType::ExactMatch:
            return level == qualityRequirement;
        case QualityRequirementType::MatchOrHigher:
            return level >= qualityRequirement;
        case QualityRequirementType::MatchOrLower:
            return level <= qualityRequirement;
    }
    // Reached only when `requirementType` holds a number outside its enumeration, which then
    // counts as a failure.
    return false;
}

void PlaydenAnimParamsForQuality::Describe(Type<PlaydenAnimParamsForQuality>& type) {
    type.Base<PlaydenQualityDependentBehaviour>()
        .Field("matchedParams", &PlaydenAnimParamsForQuality::matchedParams)
        .Field("unmatchedParams", &PlaydenAnimParamsForQuality::unmatchedParams);
}

// The second list is applied last, so a name that stands in both ends up false.
void PlaydenAnimParamsForQuality::set(const Names& on, const Names& off) const {
    const Ref<Animator> animator = GetComponent<Animator>();
    for (const std::string& name : on) animator->SetBool(name, true);
    for (const std::string& name : off) animator->SetBool(name, false);
}

void PlaydenEnableForQuality::Describe(Type<PlaydenEnableForQuality>& type) {
    type.Base<PlaydenQualityDependentBehaviour>()
        .Field("enableObjects", &PlaydenEnableForQuality::enableObjects)
        .Field("disableObjects", &PlaydenEnableForQuality::disableObjects);
}

// Here too the second list wins: an object in both ends up inactive.
void PlaydenEnableForQuality::set(const Objects& on, const Objects& off) {
    for (const auto& object : on) object->SetActive(true);
    for (const auto& object : off) object->SetActive(false);
}

void PlaydenMeshRendererMaterialForQuality::Describe(Type<PlaydenMeshRendererMaterialForQuality>& type) {
    type.Base<PlaydenQualityDependentBehaviour>().Field("replacementMaterial",
                                                        &PlaydenMeshRendererMaterialForQuality::replacementMaterial);
}

void PlaydenMeshRendererMaterialForQuality::meetsQualityRequirement() {
    GetComponent<MeshRenderer>()->SetMaterial(replacementMaterial);
}

}  // namespace kvr::companion
