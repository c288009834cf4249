/*
 * Turns a server's camera message into a pose key, lets the environment camera move there, then
 * keeps the command open for the requested delay. The key carries the seat when the message names
 * a player, so one camera id can lead to a different pose for each seat.
 */
#include "playmat/camera/camera_transition_effect_command.h"

#include <cmath>

#include "core/services/finder.h"
#include "core/text/format.h"
#include "match/entities/entities_provider.h"
#include "playmat/camera/environment_camera.h"

namespace kvr::playmat {

using namespace engine;

CameraTransitionEffectCommand::CameraTransitionEffectCommand(std::shared_ptr<net::CameraTransitionEffect> message)
    : message(std::move(message)) {}

// With "Seat{0}" and index 1 the key is "Seat1".
std::string CameraTransitionEffectCommand::DestinationKey(const std::string& cameraID, int playerIndex) {
    return core::Format(cameraID, playerIndex);
}

namespace {

// Entities that are not SimpleEntities give -1, which then goes into the key.
int seatOf(const match::Entities& entities, const core::AccountID& player) {
    const auto* seats = dynamic_cast<const match::SimpleEntities*>(&entities);
    return seats ? seats->GetPlayerIndexForAccountID(player) : -1;
}

}  // namespace

Routine CameraTransitionEffectCommand::execute() {
    // The mirror comes first: without it the camera is not moved.
    const std::shared_ptr<match::Entities> entities = core::Finder::FindOrThrow<match::EntitiesProvider>()->Entities();
    const Ref<EnvironmentCameraManager> camera = core::Finder::FindOrThrow<EnvironmentCameraManager>();
    const std::string cameraID = message->CameraID.value_or("");
    const std::string key =
        message->PlayerID ? DestinationKey(cameraID, seatOf(*entities, *message->PlayerID)) : cameraID;
    co_yield camera->TransitionTo(key);
    // NaN, infinite, zero and negative delays skip the wait.
    if (std::isfinite(message->DelayAfter) && message->DelayAfter > 0) {
        co_yield WaitForSeconds{message->DelayAfter};
    }
}

}  // namespace kvr::playmat
