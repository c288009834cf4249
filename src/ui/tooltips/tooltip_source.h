/*
 * Defines what a tooltip source offers, and the component bases that implement it. Readers compare
 * versions and fetch the data anew when these differ, so a subclass has to call `markDirty`
 * whenever its `getData` would give something else.
 */
#pragma once

#include <string>

#include "core/geometry/bounds_util.h"
#include "core/models/versioned_model.h"
#include "core/scene/scene_object_interfaces.h"

namespace kvr::ui {

/// Something that has a tooltip. Its version moves with the tooltip's data.
class ITooltipSource : public virtual core::ISceneObject, public virtual core::IVersionedModel {
public:
    /// Usually the text.
    virtual engine::Value Data() = 0;
    virtual engine::Ref<core::BehaviourBounds> Bounds() const = 0;
    virtual bool isActiveAndEnabled() const = 0;
};

// Seals the public functions and leaves subclasses two hooks, `getData` for the content and
// `awake` for setup.
class TooltipSource : public engine::Component, public core::VersionedModel, public virtual ITooltipSource {
public:
    engine::Value Data() final { return getData(); }
    engine::Ref<core::BehaviourBounds> Bounds() const final { return bounds; }
    bool isActiveAndEnabled() const final { return IsActiveAndEnabled(); }

    void OnCreate() final;

protected:
    virtual engine::Value getData() = 0;
    // Stands in for `OnCreate`, which is final so that the bounds are always fetched.
    virtual void awake() {}

private:
    // Looked up once, on the source's own object.
    engine::Ref<core::BehaviourBounds> bounds;
};

class StringTooltipSource : public TooltipSource {
public:
    static void Describe(engine::Type<StringTooltipSource>& type);

    const std::string& TooltipString() const { return tooltipString; }
    void SetTooltipString(std::string value);

protected:
    engine::Value getData() override { return tooltipString; }

private:
    std::string tooltipString;
};

}  // namespace kvr::ui
