/*
 * Lets objects react to the kind of input module in use. A model on the event system holds the
 * kind as a string with a version, and the views built on it compare that string with their own
 * and pass the result to show(), the one step that a concrete view supplies.
 */
#pragma once

#include <optional>

#include "core/models/versioned_model.h"
#include "data/views/versioned_view.h"
#include "input/base/event_system_extensions.h"

namespace kvr::input {

/// Publishes the kind of the current input module. It stands on the event system's object.
class CurrentInputModuleType final : public engine::Component, public virtual core::IVersionedModel {
public:
    std::uint64_t Version() override { return version; }
    const std::string& CurrentType() const { return cachedInputModuleType; }
    // The match is exact, so the module's type identifier must be spelt just so.
    bool IsGamepad() const { return cachedInputModuleType == "Gamepad"; }

    void OnFrame() override;

private:
    // Grows by one with each change of the string below; the two must change together.
    std::uint64_t version = 0;
    std::string cachedInputModuleType;
};

/// Shows whether the current input module is of one kind.
class InputModuleTypeView : public data::VersionedView<CurrentInputModuleType> {
public:
    static void Describe(engine::Type<InputModuleTypeView>& type);

    void OnStart() override;

    // Compared with the model's string, case included.
    std::string inputModuleType;

protected:
    // Can get the same value twice running, as when the kind changes between two that both fail to
    // match, so it must be harmless to repeat.
    virtual void show(bool matches) = 0;

private:
    void modelChanged() final { dirtyUpdate(); }
    void dirtyUpdate() final { show(Model()->CurrentType() == inputModuleType); }
};

// Switches the listed objects on while the kind matches and off otherwise.
class ActivateOnInputModuleType final : public InputModuleTypeView {
public:
    static void Describe(engine::Type<ActivateOnInputModuleType>& type);

    std::vector<Ref<engine::SceneObject>> objectsToActivate;

private:
    void show(bool matches) override;
};

class ImageEnabledOnInputModuleType final : public InputModuleTypeView {
public:
    static void Describe(engine::Type<ImageEnabledOnInputModuleType>& type) { type.Base<InputModuleTypeView>(); }

private:
    void show(bool matches) override;
};

// Needs a selectable on its own object, which it makes usable only while the kind matches.
class SetInteractableOnInputModuleType final : public InputModuleTypeView {
public:
    static void Describe(engine::Type<SetInteractableOnInputModuleType>& type) { type.Base<InputModuleTypeView>(); }

private:
    void show(bool matches) override { GetComponent<engine::Selectable>()->SetInteractable(matches); }
};

class EventsForInputModuleActivation final : public InputModuleTypeView {
public:
    static void Describe(engine::Type<EventsForInputModuleActivation>& type);

    /// At the start, and then at each change.
    engine::Event<bool> onModuleActiveStateChange;

private:
    void show(bool matches) override;

    // The value last raised; empty until the first show().
    std::optional<bool> cachedActiveValue;
};

}  // namespace kvr::input
