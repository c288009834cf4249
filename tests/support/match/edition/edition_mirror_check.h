#pragma once

#include <memory>
#include <string>
#include <vector>

#include "commands/base/command.h"
#include "core/ids/id_kinds.h"
#include "engine/base/event.h"
#include "match/consumer/match_command_queue.h"
#include "match/entities/entities.h"
#include "match/sequence/sequence_parser.h"
#include "net/records/serialized_game_state.h"
#include "support/match/edition/edition_game_host.h"

namespace kvr::testing {

class EditionMessageConsumer;

/// A mirror or a game state as lines of text, one for each entity by id: its parent, owner and name, its attributes
/// where it is introduced, and its children in order, those of the face-down piles as a set, whose order a client
/// never learns.
std::string MirrorText(const data::EntityPtr& playmat);
std::string MirrorText(const net::SerializedGameState& state);
/// The lines of `held` that `mirrored` lacks or has otherwise, for a message.
std::string MirrorDifference(const std::string& mirrored, const std::string& held);

/// Holds the match command queue while the checker looks at the mirror between two commands.
class MirrorCheckpoint final : public engine::Component, public match::IPauseCommandQueue {
public:
    static void Describe(engine::Type<MirrorCheckpoint>& type);

    bool PauseDequeue() const override;

    std::function<void()> reached;
};

/// Checks a client of the fixture edition against its game server: once each top-level element that the server sent
/// to the account has been applied, the client's mirror must be what the server held for that player when it sent
/// it. A reload's state is held against the server's last element, and what comes again with it (the open offer, the
/// end of the match), which the server's match did not send anew, against the same.
class EditionMirrorCheck {
public:
    EditionMirrorCheck(const EditionGameHost& host, core::AccountID account)
        : host(host), account(std::move(account)) {}

    /// Follows the scene's consumer, a new one after a reload too, and checks every element applied by now. Call it
    /// every frame.
    void Follow();
    /// The next element that the client gets is the test's own, which must change nothing.
    void ExpectForeign();

    /// What differed, each with the element's number.
    std::vector<std::string> failures;
    int checked = 0;
    int reloads = 0;

private:
    struct Pending {
        commands::CommandPtr command;
        /// Of the server's elements for the account.
        std::size_t expected = 0;
        std::string what;
    };

    void generated(const match::SequenceElement& element, const commands::CommandPtr& command);
    void checkApplied();
    void check(const Pending& pending);

    const EditionGameHost& host;
    const core::AccountID account;
    engine::Ref<EditionMessageConsumer> consumer;
    engine::Subscription heard;
    std::vector<Pending> pending;
    /// The server's element that the client's next one is.
    std::size_t next = 0;
    bool started = false;
    bool afterReload = false;
    std::optional<std::size_t> foreignAt;
};

}  // namespace kvr::testing
