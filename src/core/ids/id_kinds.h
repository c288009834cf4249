#pragma once

#include "core/ids/typed_id.h"

namespace kvr::core {

/// An ability of a game object.
struct AbilityID final : IdKind<AbilityID> {
    using IdKind::IdKind;
};

struct AccountID final : IdKind<AccountID> {
    using IdKind::IdKind;
};

struct AchievementID final : IdKind<AchievementID> {
    using IdKind::IdKind;
};

/// The static definition that an entity is made from.
struct ArchetypeID final : IdKind<ArchetypeID> {
    using IdKind::IdKind;
};

struct ArrowID final : IdKind<ArrowID> {
    using IdKind::IdKind;
};

/// A response installed for a client event, by which it is uninstalled.
struct ClientEventResponseID final : IdKind<ClientEventResponseID> {
    using IdKind::IdKind;
};

struct DeckFormatID final : IdKind<DeckFormatID> {
    using IdKind::IdKind;
};

struct DeckID final : IdKind<DeckID> {
    using IdKind::IdKind;
};

/// A running draft.
struct DraftEntryID final : IdKind<DraftEntryID> {
    using IdKind::IdKind;
};

/// A card, piece or player object of a match.
struct EntityID final : IdKind<EntityID> {
    using IdKind::IdKind;
};

/// A match.
struct GameID final : IdKind<GameID> {
    using IdKind::IdKind;
};

struct GuildID final : IdKind<GuildID> {
    using IdKind::IdKind;
};

struct ItemID final : IdKind<ItemID> {
    using IdKind::IdKind;
};

struct NotificationID final : IdKind<NotificationID> {
    using IdKind::IdKind;
};

/// A pop-up of a match, by which a later message replaces or clears it.
struct PopupID final : IdKind<PopupID> {
    using IdKind::IdKind;
};

struct ScenarioID final : IdKind<ScenarioID> {
    using IdKind::IdKind;
};

/// A sequence of match messages.
struct SequenceID final : IdKind<SequenceID> {
    using IdKind::IdKind;
};

struct SessionID final : IdKind<SessionID> {
    using IdKind::IdKind;
};

struct SolitaireID final : IdKind<SolitaireID> {
    using IdKind::IdKind;
};

struct TimerID final : IdKind<TimerID> {
    using IdKind::IdKind;
};

struct TournamentEntryID final : IdKind<TournamentEntryID> {
    using IdKind::IdKind;
};

/// An id of no particular kind.
struct WrappedID final : IdKind<WrappedID> {
    using IdKind::IdKind;
};

void RegisterIdKinds();

}  // namespace kvr::core
