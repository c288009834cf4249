/*
 * Describes the messages that set, clear, show and hide timers on the player's choices. Each type
 * is registered under an explicit name, and the timer ID is the field they all share. The two that
 * set a timer also carry the offers it covers.
 */
#include "net/selection/selection_timers.h"

namespace kvr::net {

using engine::Type;

void SetTimer::Describe(Type<SetTimer>& type) {
    type.Base<NetworkMessageEvent>()
        .Base<IGameMessage>()
        .Named("Quillan.messages.timer.SetTimer")
        .Field("timerID", &SetTimer::TimerID)
        .Field("accountID", &SetTimer::AccountID)
        .Field("wait", &SetTimer::Wait)
        .Field("selectionMessage", &SetTimer::SelectionMessage);
}

// The timer has no game field of its own; a null offer gives no game.
std::optional<core::GameID> SetTimer::GameID() const {
    return SelectionMessage ? SelectionMessage->GameID() : std::nullopt;
}

// The private gameID is left out of the fields, so a default-constructed message reports no game,
// whatever its offers hold.
void SetSimultaneousTimer::Describe(Type<SetSimultaneousTimer>& type) {
    type.Base<NetworkMessageEvent>()
        .Base<IGameMessage>()
        .Named("Quillan.messages.timer.SetSimultaneousTimer")
        .Field("timerID", &SetSimultaneousTimer::TimerID)
        .Field("wait", &SetSimultaneousTimer::Wait)
        .Field("selectionMessageMap", &SetSimultaneousTimer::SelectionMessageMap);
}

void ClearTimer::Describe(Type<ClearTimer>& type) {
    type.Base<GameMessage>().Named("Quillan.messages.timer.ClearTimer").Field("timerID", &ClearTimer::TimerID);
}

// The account is needed because one simultaneous timer covers several players.
void ClearSimultaneousTimer::Describe(Type<ClearSimultaneousTimer>& type) {
    type.Base<GameMessage>()
        .Named("Quillan.messages.timer.ClearSimultaneousTimer")
        .Field("timerID", &ClearSimultaneousTimer::TimerID)
        .Field("accountID", &ClearSimultaneousTimer::AccountID);
}

// The key is "waitTime" here but "wait" in the messages that set a timer.
void DisplayTimer::Describe(Type<DisplayTimer>& type) {
    type.Base<NetworkMessageEvent>()
        .Named("Quillan.messages.timer.DisplayTimer")
        .Field("accountID", &DisplayTimer::AccountID)
        .Field("waitTime", &DisplayTimer::WaitTime)
        .Field("timerID", &DisplayTimer::TimerID);
}

void HideTimer::Describe(Type<HideTimer>& type) {
    type.Base<NetworkMessageEvent>()
        .Named("Quillan.messages.timer.HideTimer")
        .Field("timerID", &HideTimer::TimerID)
        .Field("accountID", &HideTimer::AccountID);
}

}  // namespace kvr::net
