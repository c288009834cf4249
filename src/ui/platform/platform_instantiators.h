#pragma once

#include "content/templates/instantiators.h"
#include "ui/platform/platform_table.h"
#include "ui/platform/platform_templates.h"

namespace kvr::ui {

/// Makes one copy of the current platform's template below itself, and answers that one until it is destroyed.
class PlatformDependentInstantiator : public engine::Component, public content::ITriggeredInstantiator {
public:
    static void Describe(engine::Type<PlatformDependentInstantiator>& type);

    /// Throws `KeyNotFoundException` when neither the current nor the default platform has an entry.
    engine::Ref<engine::SceneObject> Instantiate() override;
    void Event_Instantiate() { Instantiate(); }
    void DestroyInstance() override;
    /// Destroys the instance without `cleanupInstance`.
    void ClearInstance();
    bool Instantiated() const override { return static_cast<bool>(instance); }

    void OnCreate() override;

    PlatformTable<PlatformDependentTemplate> Templates;
    bool createWhenCreated = false;

protected:
    PlatformDependentInstantiator() = default;

    virtual void cleanupInstance(engine::SceneObject& /*made*/) {}

private:
    const PlatformDependentTemplate& getTemplateForPlatform() const;

    engine::Ref<engine::SceneObject> instance;
};

class PlatformDependentTransformInstantiator : public PlatformDependentInstantiator {
public:
    static void Describe(engine::Type<PlatformDependentTransformInstantiator>& type);
};

/// Its entries are `PlatformDependentRectTransformTemplate`s.
class PlatformDependentRectTransformInstantiator : public PlatformDependentInstantiator {
public:
    static void Describe(engine::Type<PlatformDependentRectTransformInstantiator>& type);
};

}  // namespace kvr::ui
