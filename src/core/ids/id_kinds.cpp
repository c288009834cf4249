/*
 * Registers the concrete id types with the engine's type registry in one call; a new kind must be
 * added to this list to be registered with them.
 */
#include "core/ids/id_kinds.h"

#include "engine/types/type_registry.h"

namespace kvr::core {

void RegisterIdKinds() {
    engine::Types::Register<AbilityID, AccountID, AchievementID, ArchetypeID, ArrowID, ClientEventResponseID,
                            DeckFormatID, DeckID, DraftEntryID, EntityID, GameID, GuildID, ItemID, NotificationID,
                            PopupID, ScenarioID, SequenceID, SessionID, SolitaireID, TimerID, TournamentEntryID,
                            WrappedID>();
}

}  // namespace kvr::core
