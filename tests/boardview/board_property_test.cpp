#include <fmt/core.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <climits>
#include <map>
#include <regex>
#include <set>

#include "boardview/effects/fx_helper.h"
#include "boardview/sequences/sequence_runner.h"
#include "commands/base/command.h"
#include "engine/assets/resources.h"
#include "engine/random/random.h"
#include "engine/time/time.h"
#include "match/commands/message_commands.h"
#include "net/payloads/effects.h"
#include "support/boardview/sequence_board_test.h"

namespace kvr::boardview {
namespace {

using namespace kvr::testing;
using engine::Ref;

/// The server's named effect, held back by the runner: it spawns that effect on the view of its location, and a
/// blocking one holds the sequence for a moment.
class BoardEffect final : public commands::Command, public IDeferredEffect {
public:
    explicit BoardEffect(std::shared_ptr<net::PlayFXUnit> message)
        : location(message->LocationID), fx(message->FX.value_or("")), block(message->ShouldBlock) {}

private:
    engine::Routine execute() override {
        const auto views = core::Finder::FindOrThrow<ViewManager>();
        if (location && views->HasViewFor(*location)) {
            // A piece still hidden before its move shows no effect.
            const auto helper = views->ViewFor(*location)->GetComponent<FXHelper>();
            if (helper && helper->IsActiveAndEnabled()) helper->FXSpawn(fx);
        }
        if (block) co_yield engine::WaitForSeconds{0.1F};
    }

    std::optional<core::EntityID> location;
    std::string fx;
    bool block;
};

/// The pieces of the board as the generator believes them to be, read again from the mirror before each sequence.
struct Believed {
    std::map<int, std::vector<int>> piles;
    /// Added, and not introduced yet: such a piece has no view.
    std::set<int> unseen;
    int nextCard = 200;

    std::vector<int> Cards() const {
        std::vector<int> all;
        for (const auto& [pile, cards] : piles) all.insert(all.end(), cards.begin(), cards.end());
        return all;
    }
    void Take(int card) {
        for (auto& [pile, cards] : piles) std::erase(cards, card);
    }
};

/// Random sequences of match messages, played on a board of stepped and slotted piles; after each, once the board is
/// still, it must show what the mirror holds.
class BoardPropertyTest : public SequenceBoardTest, public ::testing::WithParamInterface<int> {
public:
    BoardPropertyTest() : random(GetParam()) {
        match::MessageCommands::Register<BoardEffect, net::PlayFXUnit>();
        Connect();
        WriteAsset("fx/glow.json", R"({"name": "Glow", "PoolableItem": {}, "FXUnit": {"despawnAfter": 0.2}})");
        WriteAsset("card.json", R"({"name": "Card", "PoolableItem": {}, "UnitView": {},
            "FXHelper": {"spawns": [{"key": "glow", "spawnPoint": ".", "unit": "@fx/glow"}]}})");
        WriteAsset("paths/arc.json", R"({"name": "Arc", "PathZindle": {"presampledPath": true, "waypoints": [
            {"velocity": 40, "outTangent": [0, 2, 0]},
            {"position": [0, 0, 1], "weight": [1, 1, 1], "velocity": 40, "inTangent": [0, 2, 0]}]}})");
        views->defaultUnit = engine::Resources::Load<engine::SceneObject>("card.json")->GetComponent<UnitView>();
        pools->PoolDefinitions.push_back({views->defaultUnit->GetComponent<ui::PoolableItem>(), 0, -1});
        pools->PoolDefinitions.push_back(
            {engine::Resources::Load<engine::SceneObject>("fx/glow.json")->GetComponent<ui::PoolableItem>(), 0, -1});
        // Half the seeds fly the authored arc, the others straight paths that unblock early or late.
        if (random.Next(2) == 0) {
            paths->path = engine::Resources::Load<engine::SceneObject>("paths/arc.json")->GetComponent<PathAnimator>();
        } else {
            paths->path.As<StraightPath>()->unblockAt = static_cast<float>(random.Next(1, 5)) / 4;
        }
        paths->stagger = random.Next(3) == 0 ? 0.02F * static_cast<float>(random.Next(1, 4)) : 0;

        Pile(1, {100, 101, 102, 103, 104});
        Pile(2, {105, 106, 107}, 0.5F);
        Slotted(3, {108, 109}, 4, {1, 2, 3});
        Slotted(4, {110}, 2);
        Step();
    }

    /// What the mirror holds now; pieces that were unseen stay so unless the mirror lost them.
    void Believe() {
        std::set<int> live;
        for (const int pile : {1, 2, 3, 4}) {
            believed.piles[pile] = Children(pile);
            live.insert(believed.piles[pile].begin(), believed.piles[pile].end());
        }
        std::erase_if(believed.unseen, [&](int card) { return !live.contains(card); });
    }

    int Pick(const std::vector<int>& among) { return among[random.Next(static_cast<int>(among.size()))]; }

    long long Position(int count) {
        switch (random.Next(8)) {
            case 0:
                return -1;
            case 1:
                return count + 3;
            case 2:
                return INT_MAX;
            case 3:
                return 0;
            default:
                return random.Next(count + 1);
        }
    }

    /// One message that the believed board allows, which it then believes done. A side message changes no piece's
    /// place or existence, as befits a sequence that plays beside the others.
    std::string Message(bool side = false) {
        const std::vector<int> cards = believed.Cards();
        const int kind = cards.empty() ? 50 : side ? random.Next(65, 100) : random.Next(100);
        if (kind < 40) {
            const int card = Pick(cards);
            const int pile = random.Next(1, 5);
            believed.Take(card);
            auto& into = believed.piles[pile];
            const long long position = Position(static_cast<int>(into.size()));
            into.insert(
                position >= 0 && position <= static_cast<long long>(into.size()) ? into.begin() + position : into.end(),
                card);
            return tell(Moved(card, pile, position), fmt::format("move {} to {} at {}", card, pile, position));
        }
        if (kind < 55) {
            const int card = believed.nextCard++;
            const int pile = random.Next(1, 5);
            believed.piles[pile].push_back(card);
            believed.unseen.insert(card);
            return tell(Added(card, pile), fmt::format("add {} to {}", card, pile));
        }
        if (kind < 65 && !believed.unseen.empty()) {
            const int card = Pick({believed.unseen.begin(), believed.unseen.end()});
            believed.unseen.erase(card);
            return tell(Introduced(card), fmt::format("introduce {}", card));
        }
        if (kind < 75 || (side && kind < 82)) {
            // A change beside the other messages may come before or after them: its card is there throughout.
            const std::vector<int> among = side ? steadyAmong(cards) : cards;
            if (among.empty()) return tell(Delay(0), "delay");
            const int card = Pick(among);
            if (side) changedBeside.insert(card);
            return tell(LevelModified(card, random.Next(10)), fmt::format("change {}", card));
        }
        if (kind < 82) {
            std::vector<int> among = cards;
            std::erase_if(among, [&](int card) { return changedBeside.contains(card); });
            if (among.empty()) return tell(Delay(0), "delay");
            const int card = Pick(among);
            steady.erase(card);
            believed.Take(card);
            believed.unseen.erase(card);
            return tell(Destroyed(card), fmt::format("destroy {}", card));
        }
        if (kind < 92) {
            const int location = random.Next(2) ? Pick(cards) : random.Next(1, 5);
            const bool block = random.Next(2) == 0;
            return tell(Effect("glow", location, block),
                        fmt::format("effect at {}{}", location, block ? ", held" : ""));
        }
        return tell(Delay(0), "delay");
    }

    /// A sequence of a few messages, or many; some nest a sequence of their own, some are a loose message.
    std::vector<std::string> Sequence() {
        Believe();
        told.clear();
        const std::vector<int> cards = believed.Cards();
        steady = {cards.begin(), cards.end()};
        changedBeside.clear();
        if (random.Next(10) == 0) return {Loose(Message())};
        const int outer = ++sequences;
        const bool parallel = random.Next(6) == 0;
        const std::string name = parallel ? "RunParallel" : "Turn";
        told.push_back(name + " {");
        std::vector<std::string> wire{Start(outer, name)};
        const int length = random.Next(8) == 0 ? random.Next(20, 60) : random.Next(1, 10);
        for (int i = 0; i < length; ++i) {
            if (random.Next(parallel ? 4 : 12) == 0) {
                const int inner = ++sequences;
                told.push_back("Inner {");
                wire.push_back(Start(inner, "Inner"));
                // The sequences nested in a parallel one play beside its other messages.
                for (int k = random.Next(1, 4); k > 0; --k) wire.push_back(In(inner, Message(parallel)));
                wire.push_back(Stop(inner));
                told.push_back("}");
            } else {
                wire.push_back(In(outer, Message()));
            }
        }
        wire.push_back(Stop(outer));
        told.push_back("}");
        return wire;
    }

    /// Sometimes the clock stands still for the first frames, or frames take no time.
    void Play(const std::vector<std::string>& wire) {
        Receive(wire);
        const int stillFrames = random.Next(4);
        switch (random.Next(4)) {
            case 0:
                engine::Time::SetScale(0);
                Step(stillFrames);
                engine::Time::SetScale(1);
                break;
            case 1:
                for (int i = 0; i < stillFrames; ++i) runningEngine->Step(0);
                break;
            default:
                break;
        }
    }

    /// The cards that were there when the sequence began and are still.
    std::vector<int> steadyAmong(std::vector<int> cards) const {
        std::erase_if(cards, [&](int card) { return !steady.contains(card); });
        return cards;
    }

    std::string tell(std::string wire, std::string shortly) {
        told.push_back(std::move(shortly));
        return wire;
    }

    engine::SeededRandom random;
    /// The messages of the last sequence, in short.
    std::vector<std::string> told;
    Believed believed;
    /// The cards of the last sequence's start, and those that it changes beside its other messages.
    std::set<int> steady;
    std::set<int> changedBeside;
    int sequences = 0;
};

TEST_P(BoardPropertyTest, AfterEachSequenceTheStillBoardShowsWhatTheMirrorHolds) {
    ASSERT_THAT(Disagreements(), ::testing::IsEmpty()) << "as set up";
    for (int round = 0; round < 15; ++round) {
        const std::vector<std::string> wire = Sequence();
        Play(wire);
        const bool settled = StepUntilSettled(30);
        std::vector<std::string> found = Disagreements();
        for (const engine::LogEntry& entry : Logged::TakeAll()) {
            // A slotted pile tells of more arrivals than it has slots for.
            if (std::regex_match(entry.text, std::regex(R"(Slotted\d: \d+ < \d+)"))) continue;
            if (entry.type != engine::LogType::Log && entry.type != engine::LogType::Warning)
                found.push_back("logged: " + entry.text);
        }
        if (settled && found.empty()) continue;
        std::string played;
        for (const std::string& text : told) played += text + "\n";
        FAIL() << (settled ? "" : "the board did not come to rest\n") << ::testing::PrintToString(found)
               << "\nafter round " << round << ":\n"
               << played;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, BoardPropertyTest, ::testing::Range(1, 41));

}  // namespace
}  // namespace kvr::boardview
