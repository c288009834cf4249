#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/canvas/graphics/rich_label.h"
#include "engine/controls/button.h"
#include "net/http/web_request_command.h"
#include "ui/dialogs/dialog_renderer.h"

namespace kvr::online {

struct CasualQueueStatus {
    static void Describe(engine::Type<CasualQueueStatus>& type);

    bool InQueue = false;
    int QueuedPlayers = 0;
};

struct JoinedCasualQueue {
    static void Describe(engine::Type<JoinedCasualQueue>& type);

    int QueuedPlayers = 0;
};

/// The dialog of the casual queue: join it, leave it, and see who waits. While shown it asks the game service for
/// the queue's state every three seconds. Failed requests change nothing on the screen.
class CasualGameSelect : public ui::DialogRenderer {
public:
    static void Describe(engine::Type<CasualGameSelect>& type);

    static constexpr float StatusInterval = 3;

    engine::Routine Show() override;
    void Hide() override;
    void JoinCasualQueue();
    void LeaveCasualQueue();

    engine::Ref<engine::Button> joinButton;
    engine::Ref<engine::Button> leaveButton;
    engine::Ref<engine::RichLabel> queueSizeLabel;
    engine::Ref<engine::SceneObject> inQueueLabel;

private:
    engine::Routine showFor(std::uint64_t showing);
    engine::Routine pollStatus(std::uint64_t showing);
    engine::Routine join();
    engine::Routine leave();
    void showStatus(const CasualQueueStatus& status);
    void showInQueue(bool inQueue);
    void showQueueSize(int players);

    /// True while shown.
    bool active = false;
    /// Counts the showings, so that a poll of an earlier one ends.
    std::uint64_t showings = 0;
};

}  // namespace kvr::online
