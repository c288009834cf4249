#pragma once

#include <memory>

#include "commands/base/command.h"
#include "net/payloads/effects.h"

namespace kvr::playmat {

/// Moves the environment camera to the pose that the server names, then waits the message's delay.
class CameraTransitionEffectCommand : public commands::Command {
public:
    explicit CameraTransitionEffectCommand(std::shared_ptr<net::CameraTransitionEffect> message);

    /// The pose's key: with a player, the camera id formatted with the player's seat as {0}. A camera id that is no
    /// valid format throws `FormatException`.
    static std::string DestinationKey(const std::string& cameraID, int playerIndex);

private:
    engine::Routine execute() override;

    std::shared_ptr<net::CameraTransitionEffect> message;
};

}  // namespace kvr::playmat
