/*
 * Defines the deck record, the messages that carry it between client and server, and the error
 * codes for requests that fail. `SaveDeck` and `DeleteDeck` go out, and each is answered by a
 * message of success or of failure. `OnlineDecksFound` brings the whole list, after which the
 * other notices change or remove single decks or groups of them.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/ids/id_kinds.h"
#include "core/localization/localizable_text.h"
#include "data/attributes/serializable_attributes.h"
#include "net/json/network_message_event.h"

namespace kvr::net {

namespace DeckErrorCodes {
// `HeskDecksSource` passes these codes to its error handler, and the deck commands finish with the
// delete and save codes.
inline constexpr int DECK_RETRIEVAL_FAILED = 2310000;
inline constexpr int DECK_DELETE_FAILED = 2320000;
inline constexpr int DECK_SAVE_FAILED = 2330000;
}  // namespace DeckErrorCodes

// Values count up from zero in the order listed, so a new name put in the middle shifts the
// numbers after it.
BOOST_DEFINE_ENUM_CLASS(ValidationFailureType, AtLeastXWithAttribute, MaxXWithAttribute, DeckContainsBannedCards,
                        BoolRestriction, DeckAttributeQuery, ExactArchetypesMatchingQuery, ExactlyXWithAttribute,
                        ExactSize, MutuallyExclusiveCards, MaxDuplicates, MaximumNotRatio, MaxMatches,
                        MaxUniqueAttributeValues, MaxSize, MinimumNotRatio, MinimumRatio, MinSize, MustContain,
                        MustNotContain, UnownedCards)

/// A deck as it travels.
struct SerializableDeck {
    static void Describe(engine::Type<SerializableDeck>& type);

    /// The id of a deck that has none yet.
    static inline const core::DeckID EMPTY_DECKID;

    core::DeckID DeckID;
    std::string Name;
    // `DeckComponent::UpdateWith` compares this as an optional, so no value and an empty text
    // count as different.
    std::optional<std::string> DeckLocked;
    data::SerializableAttributes Attributes;
    /// The cards of each pile in order, one entry for each copy.
    engine::OrderedMap<std::string, std::vector<core::ArchetypeID>> Piles;
};

struct DeckValidationDetail {
    static void Describe(engine::Type<DeckValidationDetail>& type);

    core::LocalizableTextPtr Explanation;
    // The default is the value zero, which is `AtLeastXWithAttribute`, so an unset type cannot be
    // told from that one.
    ValidationFailureType FailureType{};
    std::vector<core::ArchetypeID> OffendingArchetypeIDs;
    engine::Value additionalData;
};

/// The server's verdict on a deck in one format.
struct DeckValidationResult {
    static void Describe(engine::Type<DeckValidationResult>& type);

    std::optional<core::DeckID> DeckID;
    std::optional<core::DeckFormatID> DeckFormatID;
    std::optional<std::string> FormatName;
    // A result that nothing has filled in reads as not valid.
    bool Valid = false;
    std::vector<DeckValidationDetail> Results;
};

struct SaveDeck : NetworkMessageEvent {
    static void Describe(engine::Type<SaveDeck>& type);

    SerializableDeck Deck;
};

struct DeleteDeck : NetworkMessageEvent {
    static void Describe(engine::Type<DeleteDeck>& type);

    core::DeckID DeckID;
};

struct OnlineDecksFound : NetworkMessageEvent {
    static void Describe(engine::Type<OnlineDecksFound>& type);

    std::vector<SerializableDeck> Decks;
};

struct DeckSaved : NetworkMessageEvent {
    static void Describe(engine::Type<DeckSaved>& type);

    core::DeckID DeckID;
    // `HeskDecksSource` throws when this is missing once its list has loaded, whereas
    // `SaveDeckToServer` still succeeds and has no saved deck to show.
    std::optional<SerializableDeck> Deck;
    std::vector<DeckValidationResult> Validation;
};

// Changes attributes only; the deck's name, lock and piles stay as they are.
struct DeckPropertiesSaved : NetworkMessageEvent {
    static void Describe(engine::Type<DeckPropertiesSaved>& type);

    core::DeckID DeckID;
    data::SerializableAttributes Attributes;
};

struct DeckDeleted : NetworkMessageEvent {
    static void Describe(engine::Type<DeckDeleted>& type);

    core::DeckID DeckID;
};

struct DecksDeleted : NetworkMessageEvent {
    static void Describe(engine::Type<DecksDeleted>& type);

    std::vector<core::DeckID> DeckIDs;
};

struct DeckSaveFailed : NetworkMessageEvent {
    static void Describe(engine::Type<DeckSaveFailed>& type);

    // May be missing. `HeskDecksSource` and `SaveDeckToServer` act on the failure without reading
    // it.
    std::optional<core::DeckID> DeckID;
};

struct DeleteDeckFailed : NetworkMessageEvent {
    static void Describe(engine::Type<DeleteDeckFailed>& type);

    std::optional<core::DeckID> DeckID;
};

struct DeckRetrievalFailed : NetworkMessageEvent {};

}  // namespace kvr::net
