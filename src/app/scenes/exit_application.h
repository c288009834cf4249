#pragma once

#include "commands/base/command.h"
#include "commands/endorsement/subscribable_endorser.h"

namespace kvr::app {

/// Not the request of `ExitApplicationControl`, which follows it: as one class, handlers would be asked twice.
class ExitApplicationRequest final : public core::Request {};

class ExitApplicationEndorser final : public commands::SubscribableEndorser<ExitApplicationRequest> {};

/// Quits unless the scene's endorser denies it, and lasts for as long as the app then still runs.
class ExitApplication final : public commands::Command {
public:
    explicit ExitApplication(bool forced = false) : forced(forced) {}

private:
    engine::Routine execute() override;

    bool forced;
};

}  // namespace kvr::app
