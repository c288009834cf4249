#include "support/playmat/edition/edition_seeded_match.h"

#include <algorithm>
#include <chrono>
#include <set>

#include "boardview/containers/container_view.h"
#include "boardview/views/view_manager.h"
#include "core/services/finder.h"
#include "engine/random/random.h"
#include "match/consumer/game_message_queue.h"
#include "match/consumer/match_command_queue.h"
#include "match/entities/entities_provider.h"
#include "match/navigation/menu_navigation.h"
#include "match/selection/selection_node_command_factory.h"
#include "net/json/json.h"
#include "net/records/entity_messages.h"
#include "net/records/sequence_messages.h"
#include "net/selection/selection_messages.h"
#include "playmat/pointer/click_and_drag.h"
#include "support/engine/input_driver.h"
#include "support/match/edition/edition_wire.h"
#include "support/match/recording_menus.h"
#include "support/playmat/edition/edition_probe.h"
#include "support/playmat/edition/edition_results.h"

namespace kvr::testing {

namespace {

constexpr float ReloadSeconds = 30;

/// The server stays out of reach: each reconnect is taken and cut before it is answered, until the client gives the
/// match up and reloads it as a new match.
void stayDown(EditionPlaymatTest& test, EditionMirrorCheck& check) {
    const engine::Ref<EditionOnlineMatch> first = test.provider->Match;
    test.server->RefuseUpgrades(std::chrono::milliseconds(100));
    test.server->CutNow();
    bool refusing = true;
    // In every frame, those that only give other threads real time too: a reconnect or a reload's scene may come in
    // any of them.
    const auto look = [&] {
        if (refusing && (!first || first->SocketErrorBehaviour() != match::ReconnectBehaviour::None)) {
            // The client has given up on its link: the reload's join gets through.
            refusing = false;
            test.server->AdmitUpgrades();
        }
        check.Follow();
    };
    const auto start = std::chrono::steady_clock::now();
    for (float lived = 0; lived < ReloadSeconds; lived += EngineTest::FrameSeconds) {
        if (test.provider->Match != first) break;
        // Until the new match is there, its clock keeps to the real one, as on a device: the refused connects and
        // the reload's requests take real time, and the client counts its time for each of them.
        const auto due = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                     std::chrono::duration<float>(lived));
        (void)test.WaitFor([&] {
            look();
            return std::chrono::steady_clock::now() >= due;
        });
        test.Step();
        look();
    }
    test.server->AdmitUpgrades();
}

engine::Vector2 middleOf(const engine::Rect& rect) {
    return rect.Center();
}

bool resultsShown() {
    const auto dialog = core::Finder::TryFind<EditionResultsDialog>();
    return dialog && dialog->Visible();
}

/// The pieces that the board lets the player choose, in the order in which they lie on the screen.
std::vector<std::pair<core::EntityID, engine::Rect>> offeredPieces(const EditionScreen& screen) {
    std::vector<std::pair<core::EntityID, engine::Rect>> pieces;
    const auto pointer = core::Finder::TryFind<playmat::WuxClickAndDrag>();
    if (!pointer) return pieces;
    for (const core::EntityID& id : pointer->Clickable()) {
        if (const auto found = screen.pieces.find(id); found != screen.pieces.end())
            pieces.emplace_back(id, found->second);
    }
    std::ranges::sort(pieces, [](const auto& a, const auto& b) {
        return std::pair(a.second.x, a.second.y) < std::pair(b.second.x, b.second.y);
    });
    return pieces;
}

std::string looseMoveOfAnUnknownEntity(const EditionGameHost& host, const core::GameID& game) {
    auto moved = std::make_shared<net::EntityMoved>();
    moved->gameID = game;
    moved->EntityID = core::EntityID::New();
    moved->DestinationID = host.match->MarketRow->EntityID;
    return WriteServerMessage(net::SequenceMessage(std::nullopt, moved));
}

/// The seeded player and what it has done.
class SeededPlayer {
public:
    SeededPlayer(EditionPlaymatTest& test, EditionGameHost& host, core::GameID game, int seed,
                 const EditionMatchPlan& plan)
        : test(test), host(host), game(game), plan(plan), random(seed), user(test) {
        if (plan.foreignFrames) foreignAt = random.Next(1, plan.turns);
    }

    /// Acts once the screen is still and a choice waits; true when a reload must be lived through now.
    bool Act(EditionMirrorCheck& check, EditionMatchRun& run) {
        const auto factory = core::Finder::TryFind<match::FlavoredSelectionNodeCommandFactory>();
        if (!factory || !factory->InSelection() || !factory->CurrentCommand() || !factory->CurrentCommand()->InIdle)
            return false;
        const match::SelectionNodePtr node = factory->Node();
        // A tap that missed is tried again after a while; one that hit is answered long before.
        if (node == actedOn && ++waited < 90) return false;
        const std::optional<EditionScreen> screen = ProbeEditionScreen();
        if (!screen) return false;
        if (foreignAt && run.answers == *foreignAt) {
            foreignAt.reset();
            test.server->Inject(game, test.ash, "{not json");
            check.ExpectForeign();
            test.server->Inject(game, test.ash, looseMoveOfAnUnknownEntity(host, game));
            return false;
        }
        const bool cutNow = plan.cutAtAnswer && !cut && run.answers == *plan.cutAtAnswer;
        if (cutNow && plan.cutBytes) test.server->CutAfter(*plan.cutBytes);
        if (missed) checkWentBack(node, *screen, run);
        const auto pieces = offeredPieces(*screen);
        // An offer passes by its second button; a card's step goes on by its first, and back by its second.
        const auto leave = screen->controls.find(node->Parent() ? "Ok" : "Cancel");
        const bool passes = leave != screen->controls.end() && (pieces.empty() || random.Next(5) == 0);
        if (passes) {
            user.Click(middleOf(leave->second));
            ++run.passes;
        } else if (!pieces.empty()) {
            const auto& [id, rect] = pieces[static_cast<std::size_t>(random.Next(static_cast<int>(pieces.size())))];
            if (random.Next(4) == 0) {
                // Until one has been, and then one in four, a drag is let go beside the discard pile; never as the
                // link is cut.
                const bool misses = !cutNow && (run.misses == 0 || random.Next(4) == 0);
                const std::optional<engine::Rect> discard = discardPile(*screen);
                if (!discard) {
                    run.failures.emplace_back("the probe shows no discard pile to drop a piece on");
                    return false;
                }
                dragOff(rect, misses ? std::nullopt : discard);
                if (misses) {
                    ++run.misses;
                    missed = Missed{node, id, rect, host.answers.size()};
                    return false;
                }
                ++run.drags;
            } else {
                user.Click(middleOf(rect));
            }
        } else {
            return false;
        }
        if (node != actedOn) {
            ++run.answers;
        } else {
            ++run.retries;
        }
        actedOn = node;
        waited = 0;
        if (!cutNow) return false;
        cut = true;
        if (plan.reload) return true;
        if (!plan.cutBytes) test.server->CutNow();
        return false;
    }

    /// A drop beside every target keeps the offer open, so the player acts on it again and checks what it left.
    bool MissUnchecked() const { return missed.has_value(); }

private:
    /// A drag that was let go beside every target, and what it left.
    struct Missed {
        match::SelectionNodePtr node;
        core::EntityID piece;
        engine::Rect rect;
        std::size_t answers;
    };

    /// Presses on the piece and moves off it, then lets it go over the target, or where it is with none.
    void dragOff(const engine::Rect& piece, const std::optional<engine::Rect>& target) {
        const engine::Vector2 from = middleOf(piece);
        const engine::Vector2 away = from + engine::Vector2(0, piece.height);
        user.MoveMouse(from);
        user.MouseDown();
        for (int frame = 1; frame <= 8; ++frame) user.MoveMouse(engine::Lerp(from, away, frame / 8.0F));
        if (target) {
            for (int frame = 1; frame <= 8; ++frame)
                user.MoveMouse(engine::Lerp(away, middleOf(*target), frame / 8.0F));
        }
        user.MouseUp();
    }

    std::optional<engine::Rect> discardPile(const EditionScreen& screen) const {
        const auto entities =
            std::dynamic_pointer_cast<match::SimpleEntities>(match::EntitiesProvider::Find()->Entities());
        const data::EntityPtr discard = entities ? entities->GetPlayerPile(0, "Discard") : nullptr;
        const auto found = discard ? screen.pieces.find(discard->EntityID) : screen.pieces.end();
        if (found == screen.pieces.end()) return std::nullopt;
        return found->second;
    }

    /// After a drop beside every target, once the board is still: the offer stays open, nothing reached the server
    /// and the piece lies where it lay before.
    void checkWentBack(const match::SelectionNodePtr& node, const EditionScreen& screen, EditionMatchRun& run) {
        const Missed was = *std::exchange(missed, std::nullopt);
        if (node != was.node) run.failures.emplace_back("a drop beside every target left the offer");
        if (host.answers.size() != was.answers) run.failures.emplace_back("a drop beside every target answered");
        const auto piece = screen.pieces.find(was.piece);
        if (piece == screen.pieces.end() || glm::distance(piece->second.Min(), was.rect.Min()) > 1.5F ||
            glm::distance(piece->second.Max(), was.rect.Max()) > 1.5F) {
            run.failures.emplace_back("a piece dropped beside every target did not go back to its place");
        }
    }

    EditionPlaymatTest& test;
    EditionGameHost& host;
    const core::GameID game;
    const EditionMatchPlan plan;
    engine::SeededRandom random;
    InputDriver user;
    match::SelectionNodePtr actedOn;
    int waited = 0;
    bool cut = false;
    std::optional<int> foreignAt;
    std::optional<Missed> missed;
};

/// Each pile of the board against the mirror: its view holds a piece of each card of the pile, in the pile's order
/// where the order is known.
void checkBoard(EditionMatchRun& run) {
    const auto entities = std::dynamic_pointer_cast<match::SimpleEntities>(match::EntitiesProvider::Find()->Entities());
    const auto views = core::Finder::FindOrThrow<boardview::ViewManager>();
    std::vector<data::EntityPtr> piles{entities->GetPlaymatPile("MarketRow"), entities->GetPlaymatPile("MarketDeck")};
    for (const data::EntityPtr& player : entities->Players) {
        for (const data::EntityPtr& pile : player->Children()) piles.push_back(pile);
    }
    for (const data::EntityPtr& pile : piles) {
        if (!views->HasContainerViewFor(pile->EntityID)) {
            run.failures.push_back(pile->GetPath() + " has no view");
            continue;
        }
        const auto container = views->ViewFor(pile->EntityID).As<boardview::ContainerView>();
        std::vector<core::EntityID> shown, held;
        for (const auto& unit : container->Views())
            shown.push_back(unit->data ? unit->data->EntityID : core::EntityID());
        for (const data::EntityPtr& card : pile->Children()) held.push_back(card->EntityID);
        if (pile->EntityName() == "Deck" || pile->EntityName() == "MarketDeck") {
            std::ranges::sort(shown);
            std::ranges::sort(held);
        }
        if (shown != held) run.failures.push_back(pile->GetPath() + " shows other cards than it holds");
    }
}

void checkResults(EditionPlaymatTest& test, EditionGameHost& host, EditionMatchRun& run) {
    checkBoard(run);
    const auto fail = [&](std::string what) { run.failures.push_back(std::move(what)); };
    if (!host.match->Ended()) return fail("the server's match has not ended");
    const auto entities = match::EntitiesProvider::Find()->Entities();
    const std::string mirrored = MirrorText(entities ? entities->Playmat : nullptr);
    const std::string held = MirrorText(*host.ElementsOf(test.ash).back().state);
    if (mirrored != held)
        fail("at the results the mirror is not the server's last state:\n" + MirrorDifference(mirrored, held));
    const auto dialog = core::Finder::FindOrThrow<EditionResultsDialog>();
    const EditionResults& results = *host.match->Results;
    const std::string mine = std::to_string(results.scores.at(0).second);
    const std::string theirs = std::to_string(results.scores.at(1).second);
    if (!dialog->playerScore || dialog->playerScore->Text() != mine || !dialog->opponentScore ||
        dialog->opponentScore->Text() != theirs) {
        fail("the results show other scores than the server's " + mine + " to " + theirs);
    }
}

/// Why a match did not reach its results, as far as the client and the server tell.
std::string whereItStands(EditionPlaymatTest& test, EditionGameHost& host, const EditionMirrorCheck& check) {
    const auto factory = core::Finder::TryFind<match::FlavoredSelectionNodeCommandFactory>();
    const auto entities = core::Finder::TryFind<match::EntitiesProvider>();
    std::string text = "the match never reached its results: the server's match ";
    text += host.match->Ended() ? "ended" : "goes on";
    text += ", " + std::to_string(host.answers.size()) + " answers reached it, the client ";
    text +=
        test.provider->Match ? (test.provider->Match->Reconnecting() ? "reconnects" : "has its match") : "has no match";
    text += entities && entities->Initialized() ? " and a mirror" : " and no mirror";
    text += factory && factory->InSelection() ? ", an offer is shown" : ", no offer is shown";
    text += ", " + std::to_string(check.checked) + " elements checked, " + std::to_string(check.reloads) +
            " reloads, " + std::to_string(host.ElementsOf(test.ash).size()) + " sent";
    const auto commands = core::Finder::TryFind<match::MatchCommandQueue>();
    if (commands && commands->CurrentCommand()) text += ", running " + commands->CurrentCommand()->QueueLogLine();
    if (const auto messages = core::Finder::TryFind<match::SimpleGameMessageQueue>())
        text += ", " + std::to_string(messages->Count()) + " messages wait";
    text += boardview::ViewManager::IsStill() ? ", the board is still" : ", pieces move";
    const std::string stream = EditionGameServer::StreamOf(host.match->GameID.value_or(core::GameID()), test.ash);
    text += ", the stream queued " + std::to_string(test.server->Connections().Queued(stream)) + " and had " +
            std::to_string(test.server->Connections().Acknowledged(stream)) + " acknowledged, over " +
            std::to_string(test.server->Connections().Connections()) + " connections, " +
            std::to_string(test.server->Connections().Joins()) + " joins and " +
            std::to_string(test.server->Connections().Rejoins()) + " rejoins";
    return text;
}

}  // namespace

EditionMatchPlan PlanOf(int seed) {
    EditionMatchPlan plan;
    engine::SeededRandom random(seed * 7919);
    const int kind = seed % 40;
    const bool cuts = seed % 20 == 2 || seed % 20 == 9 || seed % 20 == 16;
    plan.reload = kind == 7;
    plan.foreignFrames = kind == 13;
    // Every offer takes at least one answer, so each of these is reached.
    if (cuts || plan.reload) plan.cutAtAnswer = random.Next(0, plan.turns);
    // Every other cut breaks off inside the server's next frame.
    if (cuts && random.Next(2) == 0) plan.cutBytes = static_cast<std::size_t>(random.Next(1, 60));
    return plan;
}

EditionMatchRun PlaySeededMatch(EditionPlaymatTest& test, int seed, const EditionMatchPlan& plan) {
    EditionMatchRun run;
    const EditionGame game = test.StartGame(plan.turns);
    if (!test.StepUntil([&] { return test.server->HostOf(game.id) != nullptr; }, 10)) {
        run.failures.emplace_back("the server never hosted the game");
        return run;
    }
    EditionGameHost& host = *test.server->HostOf(game.id);
    std::set<int> offers;
    test.server->onSent = [&](const core::AccountID&, const std::string& body) {
        const auto message = net::JSON::Deserialize(body).As<net::SequenceMessage>();
        if (const auto offer = message ? std::dynamic_pointer_cast<net::SelectionMessage>(message->Msg) : nullptr)
            offers.insert(offer->Counter);
    };
    EditionMirrorCheck check(host, test.ash);
    if (!test.Join(game, [&] { check.Follow(); })) {
        run.failures.emplace_back("the join failed");
        return run;
    }
    SeededPlayer player(test, host, game.id, seed, plan);
    while (true) {
        bool reload = false;
        const bool reached = test.PlayUntil(
            [&] {
                check.Follow();
                if (resultsShown()) return true;
                reload = player.Act(check, run);
                return reload;
            },
            600);
        if (!reached) {
            run.failures.push_back(whereItStands(test, host, check));
            break;
        }
        if (!reload) break;
        stayDown(test, check);
    }
    if (player.MissUnchecked()) run.failures.emplace_back("a drop beside every target ended the offer");
    run.failures.insert(run.failures.end(), check.failures.begin(), check.failures.end());
    run.checked = check.checked;
    run.reloads = check.reloads;
    if (!resultsShown()) return run;
    checkResults(test, host, run);
    if (host.answers.size() != offers.size()) {
        run.failures.push_back(std::to_string(host.answers.size()) + " answers reached the server for " +
                               std::to_string(offers.size()) + " offers");
    }
    const std::optional<EditionScreen> screen = ProbeEditionScreen();
    const auto go = screen ? screen->controls.find("Continue") : decltype(screen->controls.end()){};
    if (!screen || go == screen->controls.end()) {
        run.failures.emplace_back("the results offer no way on");
        return run;
    }
    // The way on leads to the continue-game menu.
    const auto menus = std::make_shared<RecordingMenus>();
    match::MenuNavigation::SetNavigation(menus);
    InputDriver(test).Click(middleOf(go->second));
    run.ended = test.StepUntil(
        [&] { return !resultsShown() && menus->menus == std::vector<std::string>{"continue game"}; }, 10);
    match::MenuNavigation::SetNavigation(nullptr);
    return run;
}

}  // namespace kvr::testing
