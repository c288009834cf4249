#pragma once

#include <string>

#include "core/models/versioned_model.h"
#include "data/providers/async_data.h"
#include "engine/controls/input_field.h"
#include "engine/controls/slider.h"
#include "net/session/session_provider.h"

namespace kvr::app {

/// Where typed cheats arrive. This app defines none, and ignores every text; an edition overrides `RunCheat`.
class Cheats : public engine::Component {
public:
    static void Describe(engine::Type<Cheats>& type);

    void SetSessionWriter(engine::Ref<net::ISessionWriter> writer) { sessionWriter = std::move(writer); }
    virtual void RunCheat(const std::string& /*text*/) {}

protected:
    std::string multipleCheatArgumentDelimiter = ";";
    engine::Ref<net::ISessionWriter> sessionWriter;
};

/// The list of cheats, which in this app never arrives.
class AllCheatDefinitions final : public engine::Component,
                                  public virtual core::IVersionedModel,
                                  public virtual data::IAsyncData {
public:
    bool Initialized() const override { return false; }
    std::uint64_t Version() override { return 0; }
    void Request() override {}
};

class RunCheatFromInputFieldText final : public engine::Component {
public:
    static void Describe(engine::Type<RunCheatFromInputFieldText>& type);

    void Event_RunCheatFromInput() { cheats->RunCheat(input->Text()); }

private:
    engine::Ref<engine::InputFieldBase> input;
    engine::Ref<Cheats> cheats;
};

/// Takes its object out of the scene as it is created, so that players never see it.
class DestroyInRelease : public engine::Component {
public:
    void OnCreate() override { engine::Destroy(sceneObject()); }
};

/// A slider for the time scale.
class TimeScaleCheatRenderer final : public DestroyInRelease {
public:
    static void Describe(engine::Type<TimeScaleCheatRenderer>& type);

    void OnValueChanged();

private:
    engine::Ref<engine::Slider> slider;
};

}  // namespace kvr::app
