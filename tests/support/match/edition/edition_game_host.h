#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/match/edition/edition_directory.h"
#include "support/match/edition/hosted_edition_match.h"

namespace kvr::testing {

/// The game server's side of one match of the fixture edition, on the main thread: it hosts the match of a started
/// lobby game, writes what the match sends to each seated person as bodies of its own writer (to every person when
/// the match names none, to nobody for the computer), reads the persons' answers and passes each to the match with
/// the account of the connection that brought it, and keeps, after each top-level element, the state that each
/// person may see.
class EditionGameHost {
public:
    using Sink = std::function<void(const core::AccountID& account, std::string body)>;

    /// What a person may see once a top-level element (a whole sequence, or a message outside any) has been sent.
    struct Element {
        /// The bodies sent to the person so far.
        std::size_t bodies = 0;
        std::shared_ptr<net::SerializedGameState> state;
    };

    /// The game's first seat is its person's, the second the computer's; the game's option "Turns" counts.
    EditionGameHost(const EditionGame& game, int seed, Sink send);

    void Start();
    /// A frame from a person's connection; a frame that is no answer is logged, counted and dropped.
    void Answer(const core::AccountID& account, const std::string& body);
    /// What a person's client needs after a reload: its state, then the offer that waits for it, if any, and the end of
    /// the match once it has ended.
    std::vector<std::string> Reload(const core::AccountID& account);

    const std::vector<Element>& ElementsOf(const core::AccountID& account) const { return elements.at(account); }

    std::shared_ptr<HostedEditionMatch> match;
    /// The answers passed to the match, with their accounts.
    std::vector<std::pair<core::AccountID, std::string>> answers;
    int refused = 0;

private:
    void dispatch(const std::optional<core::AccountID>& to, const rules::MessagePtr& message);

    Sink send;
    std::vector<core::AccountID> persons;
    std::map<core::AccountID, std::size_t> sent;
    std::map<core::AccountID, std::vector<Element>> elements;
    int depth = 0;
    /// The body that told every person the results.
    std::optional<std::string> endBody;
};

}  // namespace kvr::testing
