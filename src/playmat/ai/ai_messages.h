#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/cheats/ai_detail_logging_message.h"
#include "commands/base/command.h"
#include "core/ids/id_kinds.h"
#include "core/models/versioned_model.h"
#include "net/payloads/effects.h"

namespace kvr::playmat {

/// Writes the automated opponent's information line to the error log.
class AIInfoMessageCommand final : public commands::Command {
public:
    explicit AIInfoMessageCommand(std::shared_ptr<net::AIInfoMessage> message)
        : text(message ? message->Message : "") {}

private:
    engine::Routine execute() override;

    std::string text;
};

/// Stores the automated opponent's decision log as "ai_detail_logs/AI_Detail_Logging_<Unix seconds>.xml" in the
/// persistent data folder. A log that cannot be written ends the command with the write's error.
class AIDetailLoggingCommand final : public commands::Command {
public:
    explicit AIDetailLoggingCommand(std::shared_ptr<app::AIDetailLoggingMessage> message)
        : text(message ? message->Message : "") {}

private:
    engine::Routine execute() override;

    std::string text;
};

/// What the opponent last did with a piece.
class OpponentInteractionModel : public core::VersionedModel {
public:
    static constexpr const char* DRAGGING_FLAVOR = "Dragging";
    static constexpr const char* DRAGGING_LEFT_FLAVOR = "DraggingLeftLane";
    static constexpr const char* DRAGGING_RIGHT_FLAVOR = "DraggingRightLane";

    const std::optional<core::EntityID>& LastInteracted() const { return lastInteracted; }
    /// An equal value changes nothing.
    void SetLastInteracted(std::optional<core::EntityID> value);
    const std::string& LastFlavor() const { return lastFlavor; }
    void SetLastFlavor(std::string value);

private:
    std::optional<core::EntityID> lastInteracted;
    std::string lastFlavor;
};

}  // namespace kvr::playmat
