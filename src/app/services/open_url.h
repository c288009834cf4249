#pragma once

#include <string>

#include "commands/base/command.h"
#include "engine/device/application.h"
#include "engine/scene/component.h"

namespace kvr::app {

/// Opens an address in the device's browser, and ends in the same step.
class OpenURL final : public commands::Command {
public:
    explicit OpenURL(std::string url, engine::Ref<engine::Component> dialogRenderer = {})
        : url(std::move(url)), dialogRenderer(std::move(dialogRenderer)) {}

    const std::string url;
    /// The dialog that asked for it, if any.
    const engine::Ref<engine::Component> dialogRenderer;

private:
    engine::Routine execute() override {
        engine::Application::OpenAddress(url);
        co_return;
    }
};

}  // namespace kvr::app
