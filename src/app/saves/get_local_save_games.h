#pragma once

#include <vector>

#include "app/saves/save_data.h"
#include "commands/base/failable.h"

namespace kvr::app {

/// Reads every saved match of the device, one a frame, and always succeeds. A damaged one is logged and deleted; the
/// folder's other files are left alone.
class GetLocalSaveGames final : public commands::FailableCommand {
public:
    std::vector<SaveData> Games;

private:
    engine::Routine execute() override;
};

}  // namespace kvr::app
