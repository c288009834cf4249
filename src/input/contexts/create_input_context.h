#pragma once

#include <optional>

#include "data/views/versioned_parent_transform.h"
#include "input/contexts/input_context_manager.h"

namespace kvr::input {

/// Declares a panel's input context: it is pushed a frame after the panel becomes active, and removed with it.
class CreateInputContext : public engine::Component {
public:
    static void Describe(engine::Type<CreateInputContext>& type);

    /// An active component pushes a new context on that layer, without a camera.
    void UpdateContextLayer(int newLayer);

    void OnEnable() override;
    void OnDisable() override { removeContext(); }

    Selectables initialSelectionPriority;
    std::vector<InputAction> inputActions;
    bool suppressGlobalInput = false;
    int layer = 0;
    /// Names the object whose camera is used when `contextCamera` is not set.
    std::string contextCameraTag = "MainCamera";
    Ref<engine::Camera> contextCamera;
    /// A frame after the push.
    engine::Event<> OnContextCreated;

protected:
    virtual Selectables availableSelectables() const = 0;
    virtual void dirtyUpdate() {}
    void removeContext();

    InputContextPtr createdContext;

private:
    void createContext(const Ref<engine::Camera>& camera);
    engine::Routine push(InputContextPtr context);

    Ref<InputContextManager> contextManager;
};

class CreateExplicitInputContext final : public CreateInputContext {
public:
    static void Describe(engine::Type<CreateExplicitInputContext>& type);

    Selectables explicitAvailableSelectables;

private:
    Selectables availableSelectables() const override { return explicitAvailableSelectables; }
};

/// Keeps the controls below it out of the hierarchical contexts above it.
class TerminateHeirarchicalContextTree final : public engine::Component {};

/// Offers the controls below its own object, and follows the `VersionedParentTransform`s there.
class CreateHeirarchicalInputContext : public CreateInputContext {
public:
    static void Describe(engine::Type<CreateHeirarchicalInputContext>& type) { type.Base<CreateInputContext>(); }

    void OnFrame() override;

protected:
    virtual std::vector<Ref<engine::Transform>> roots() const { return {&transform()}; }

private:
    Selectables availableSelectables() const override;
    void dirtyUpdate() override;
    std::uint64_t version() const;

    std::vector<Ref<data::VersionedParentTransform>> dynamicParentTransforms;
    std::uint64_t cachedVersion = 0;
};

/// The same for the controls below several objects.
class CreateMultiHeirarchyInputContext final : public CreateHeirarchicalInputContext {
public:
    static void Describe(engine::Type<CreateMultiHeirarchyInputContext>& type);

    std::vector<Ref<engine::Transform>> hierarchyParents;

private:
    std::vector<Ref<engine::Transform>> roots() const override { return hierarchyParents; }
};

/// Holds a context without controls for as long as the canvas group on its object blocks pointers.
class CreateBlockingInputContextForCanvasGroup final : public CreateInputContext {
public:
    static void Describe(engine::Type<CreateBlockingInputContextForCanvasGroup>& type) {
        type.Base<CreateInputContext>();
    }

    void OnEnable() override {}
    void OnDisable() override {}
    void OnFrame() override;
    void OnDestroy() override { removeContext(); }

private:
    Selectables availableSelectables() const override { return {}; }

    std::optional<bool> cachedState;
};

}  // namespace kvr::input
