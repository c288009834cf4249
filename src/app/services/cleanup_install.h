#pragma once

#include "commands/base/command.h"

namespace kvr::app {

/// Wipes all that the app keeps on the device, and quits whatever fails on the way.
/// A folder above the app's own goes only when nothing at all is left in it.
class CleanupInstall final : public commands::Command {
private:
    engine::Routine execute() override;
};

}  // namespace kvr::app
