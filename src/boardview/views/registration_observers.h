#pragma once

#include <optional>
#include <string>

#include "boardview/views/observers.h"
#include "engine/canvas/graphics/rich_label.h"

namespace kvr::boardview {

/// Registers its view on a layer of the `ViewManager` once the view is bound, again for each new binding, and again
/// after the manager is cleared or the component is enabled anew. Disabling keeps the entry; a new binding and
/// destruction take the entry of the old binding away (a despawn takes all of the view's entries).
class SetViewLayer final : public Observer {
public:
    static void Describe(engine::Type<SetViewLayer>& type);

    void DirtyUpdate() override;
    void Reset() { entity.reset(); }
    void OnDisable() override { Reset(); }
    void OnDestroy() override;

    int ViewLayer = 0;

protected:
    void start() override;

private:
    /// Only while the entry still holds this observer's view.
    void unregister();

    std::weak_ptr<data::EntityComponent> entity;
    std::optional<core::EntityID> registered;
};

/// Registers its view on `Default` once per binding.
class RegisterEntityView final : public ObserveOnce {
public:
    static void Describe(engine::Type<RegisterEntityView>& type);

protected:
    bool Initialize() override;
};

/// Shows one attribute of its view's entity in a label.
class AttributeValueRenderer final : public Observer {
public:
    static void Describe(engine::Type<AttributeValueRenderer>& type);

    void DirtyUpdate() override;

    std::string format = "{0}";
    engine::Ref<engine::RichLabel> label;
    int attributeKey = 0;
};

}  // namespace kvr::boardview
