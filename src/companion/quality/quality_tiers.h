/*
 * Gives scene objects a way to differ between low-end and high-end devices. The base class fixes
 * the flow in its `OnCreate` and leaves two hooks to the subclasses, which either exchange two
 * lists between the hooks or act in one of them alone. The choice is made once, so a later change
 * of the preference has no effect on objects that already exist.
 */
#pragma once

#include "engine/drawing/material.h"
#include "engine/scene/component.h"

namespace kvr::companion {

/// Decides whether the device is low end for this run. It must be created before the components that depend on it.
class PlayDenAutoDetectQuality final : public engine::Component {
public:
    void OnCreate() override;
};

/// Adapts its object to the device's tier, once, when it is created.
class PlaydenQualityDependentBehaviour : public engine::Component {
public:
    // The order counts, since `isMetBy` compares tiers with `>=` and `<=`: a weaker tier has to
    // stand before a stronger one.
    enum class QualityLevel { Low, High };
    BOOST_DESCRIBE_NESTED_ENUM(QualityLevel, Low, High)
    enum class QualityRequirementType { ExactMatch = 0, MatchOrHigher = 1, MatchOrLower = -1 };
    BOOST_DESCRIBE_NESTED_ENUM(QualityRequirementType, ExactMatch, MatchOrHigher, MatchOrLower)

    static void Describe(engine::Type<PlaydenQualityDependentBehaviour>& type);

    // Final, so that no subclass can bypass the platform and tier checks. Its own work belongs in
    // the hooks below.
    void OnCreate() final;

    // Left at the defaults, the requirement is met by low-end devices only.
    QualityLevel qualityRequirement = QualityLevel::Low;
    QualityRequirementType requirementType = QualityRequirementType::ExactMatch;
    /// A device that fails the requirement gets the scene as it was authored.
    bool ignoreFailure = false;
    bool mobileOnly = true;

protected:
    // At most one of these two runs for a component, and only from `OnCreate`.
    virtual void meetsQualityRequirement() = 0;
    virtual void failsQualityRequirement() = 0;

private:
    bool isMetBy(QualityLevel level) const;
};

// On failure the lists trade places. With "a" matched and "b" unmatched, a met requirement sets a
// to true and b to false, and a failed one the reverse.
class PlaydenAnimParamsForQuality final : public PlaydenQualityDependentBehaviour {
public:
    using Names = std::vector<std::string>;

    static void Describe(engine::Type<PlaydenAnimParamsForQuality>& type);

    Names matchedParams;
    Names unmatchedParams;

private:
    void meetsQualityRequirement() override { set(matchedParams, unmatchedParams); }
    void failsQualityRequirement() override { set(unmatchedParams, matchedParams); }
    void set(const Names& on, const Names& off) const;
};

class PlaydenEnableForQuality final : public PlaydenQualityDependentBehaviour {
public:
    using Objects = std::vector<engine::Ref<engine::SceneObject>>;

    static void Describe(engine::Type<PlaydenEnableForQuality>& type);

    Objects enableObjects;
    Objects disableObjects;

private:
    void meetsQualityRequirement() override { set(enableObjects, disableObjects); }
    void failsQualityRequirement() override { set(disableObjects, enableObjects); }
    static void set(const Objects& on, const Objects& off);
};

class PlaydenMeshRendererMaterialForQuality final : public PlaydenQualityDependentBehaviour {
public:
    static void Describe(engine::Type<PlaydenMeshRendererMaterialForQuality>& type);

    engine::Ref<engine::Material> replacementMaterial;

private:
    void meetsQualityRequirement() override;
    // There is nothing to undo, as the renderer still has its authored material.
    void failsQualityRequirement() override {}
};

}  // namespace kvr::companion
