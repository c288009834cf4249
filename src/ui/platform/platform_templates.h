#pragma once

#include <cstdint>
#include <vector>

#include "engine/maths/vector.h"
#include "engine/scene/component.h"

namespace kvr::ui {

/// A template, and how its copies are placed.
class PlatformDependentTemplate {
public:
    static void Describe(engine::Type<PlatformDependentTemplate>& type);

    explicit PlatformDependentTemplate(engine::Ref<engine::SceneObject> template_ = {}, bool zeroOutTransform = false,
                                       int siblingIndex = -1)
        : Template(std::move(template_)), ZeroOutTransform(zeroOutTransform), SiblingIndex(siblingIndex) {}
    virtual ~PlatformDependentTemplate() = default;

    /// Absent without a template.
    engine::Ref<engine::SceneObject> Instantiate(engine::Transform& parent) const;

    engine::Ref<engine::SceneObject> Template;
    bool ZeroOutTransform;
    /// Below 0, the copy stays the last child.
    int SiblingIndex;

protected:
    virtual void configure(engine::SceneObject& /*copy*/) const {}
};

/// Also anchors its copies; by default they fill their parent.
class PlatformDependentRectTransformTemplate : public PlatformDependentTemplate {
public:
    static void Describe(engine::Type<PlatformDependentRectTransformTemplate>& type);

    engine::Vector2 anchorMax{1};
    engine::Vector2 anchorMin{0};
    engine::Vector2 offsetMax{0};
    engine::Vector2 offsetMin{0};

protected:
    void configure(engine::SceneObject& copy) const override;
};

/// Hands out the current platform's template without copying it.
struct OnDemandPlatformTemplate {
    struct Pair {
        static void Describe(engine::Type<Pair>& type);

        std::uint32_t Platform = 0;
        engine::Ref<engine::SceneObject> Template;
    };

    static void Describe(engine::Type<OnDemandPlatformTemplate>& type);

    /// Falls back on the default platform's last entry; when that has none either, logs an error and answers none.
    engine::Ref<engine::SceneObject> GetTemplate() const;
    /// That template's component of a class or interface.
    template <class T>
    engine::Ref<T> GetTemplate() const {
        const engine::Ref<engine::SceneObject> found = GetTemplate();
        return found ? found->GetComponent<T>() : nullptr;
    }

    std::vector<Pair> entries;
};

}  // namespace kvr::ui
