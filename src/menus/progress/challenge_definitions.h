#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/ids/id_kinds.h"
#include "menus/progress/offline_challenges.h"

namespace kvr::data {
class EntityComponent;
}

namespace kvr::menus {

/// What the game's own events report.
struct GameFinished final : ChallengeEvent {
    GameFinished(bool youWon, std::int32_t points) : youWon(youWon), points(points) {}
    std::string ToString() const;

    bool youWon;
    std::int32_t points;
};

/// A named event of the rules; it counts for the player when the signed-in account gained it.
struct GeneralEvent final : ChallengeEvent {
    GeneralEvent(std::string generalEvent, const std::optional<core::AccountID>& accountID);
    std::string ToString() const;

    std::string generalEvent;
    bool playerGained = false;
};

struct RedrawStarted final : ChallengeEvent {
    explicit RedrawStarted(std::int32_t cardsLeftInHand) : cardsLeftInHand(cardsLeftInHand) {}
    std::int32_t cardsLeftInHand;
};

struct TurnEnded final : ChallengeEvent {
    TurnEnded(std::shared_ptr<data::EntityComponent> player, bool yourTurn)
        : player(std::move(player)), yourTurn(yourTurn) {}
    std::shared_ptr<data::EntityComponent> player;
    bool yourTurn;
};

struct YouControlledIncompleteSetsAtEndOfGame final : ChallengeEvent {
    explicit YouControlledIncompleteSetsAtEndOfGame(std::int32_t number) : number(number) {}
    std::int32_t number;
};

struct YouExchangedCard final : ChallengeEvent {};

struct YourPieceMoved final : ChallengeEvent {
    YourPieceMoved(std::int32_t numberOfPieces, bool fromSet, std::int32_t toSet)
        : numberOfPieces(numberOfPieces), fromSet(fromSet), toSet(toSet) {}
    std::int32_t numberOfPieces;
    bool fromSet;
    std::int32_t toSet;
};

/// A challenge named by a localization key, with an icon among the packaged sprites.
class BaseChallengeDefinition : public ChallengeDefinition {
public:
    BaseChallengeDefinition(std::int32_t id, std::string locKey, std::string icon, std::int32_t amount);

    /// The key's text with `Required` as its argument.
    std::string Name() const override;
    std::string Icon() const override { return icon; }

protected:
    std::string locKey;
    std::string icon;
};

/// Counts each named event that the player gained.
class GeneralChallenge final : public BaseChallengeDefinition {
public:
    GeneralChallenge(std::int32_t id, std::string locKey, std::string icon, std::string generalEvent,
                     std::int32_t amount);

protected:
    std::int32_t scoreEvent(const ChallengeEvent& event) override;

private:
    std::string generalEvent;
};

class WinAGame final : public BaseChallengeDefinition {
public:
    using BaseChallengeDefinition::BaseChallengeDefinition;

protected:
    std::int32_t scoreEvent(const ChallengeEvent& event) override;
};

/// A won game of at least `points` counts 2.
class WinWithXOrMorePoints final : public BaseChallengeDefinition {
public:
    WinWithXOrMorePoints(std::int32_t id, std::string locKey, std::string icon, std::int32_t points,
                         std::int32_t amount);
    /// The key's text with `points` as its argument.
    std::string Name() const override;

protected:
    std::int32_t scoreEvent(const ChallengeEvent& event) override;

private:
    std::int32_t points;
};

/// The won scenario of the campaign counts 2.
class WinCampaignGame final : public BaseChallengeDefinition {
public:
    WinCampaignGame(std::int32_t id, std::string locKey, std::string icon, std::int32_t amount, std::string scenario);
    std::string Name() const override { return Scenario; }

    std::string Scenario;

protected:
    std::int32_t scoreEvent(const ChallengeEvent& event) override;
};

/// Counts each firing of one complex event.
class ComplexChallenge final : public ChallengeDefinition {
public:
    ComplexChallenge(std::int32_t id, std::int32_t complexID, std::string name, std::string icon, std::int32_t amount);
    std::string Name() const override { return name; }
    /// Below "ChallengeIcons/".
    std::string Icon() const override;

protected:
    std::int32_t scoreEvent(const ChallengeEvent& event) override;

private:
    std::int32_t complexEventID;
    std::string name;
    std::string icon;
};

}  // namespace kvr::menus
