#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/ids/id_kinds.h"
#include "support/engine/test_authority.h"
#include "support/match/edition/edition_directory.h"

namespace kvr::testing {

/// One seeded match as its game server sent it to the person: the bodies up to the first answer, then those that
/// each answer brought, and the answers themselves as the client writes them.
struct EditionRecording {
    core::AccountID account;
    std::string screenName;
    std::vector<std::vector<std::string>> segments{{}};
    std::vector<std::string> answers;
    /// What the server held for the person after its last element, as mirror text.
    std::string finalState;

    std::vector<std::string> Bodies() const;
};

/// The game, the person and the authority that every app of one replay shares.
struct EditionReplayTable {
    explicit EditionReplayTable(int turns);

    TestAuthority authority;
    EditionDirectory directory;
    core::AccountID person = core::AccountID::New();
    std::string token = directory.IssueToken(person, "Ash");
    EditionGame game;
};

/// Plays the match on the edition's game host against the seeded seat, keeping what the host sends to the person.
/// Throws when the match never ends or an answer brings nothing.
EditionRecording RecordEditionMatch(EditionReplayTable& table, int seed);

/// What one replay cost the client, or why it does not count.
struct EditionReplay {
    /// Empty when the replay went as recorded.
    std::string error;
    double clientSeconds = 0;
    /// The part of it on the main thread.
    double mainSeconds = 0;
    std::int64_t messages = 0;
    std::int64_t frames = 0;
    std::int64_t allocations = 0;
    double codecSeconds = 0;
    std::int64_t codecAllocations = 0;
};

/// Joins a new client to a new peer, then replays the match to it, on the edition's board when `board` is set: the
/// client's processor time runs from the first recorded body until the results are in and the board is at rest. A
/// frame is stepped while the client has something to play, and whenever a frame came from the peer; while the client
/// is still and waits for the peer, it only waits. `allocations`, when given, counts the main thread's allocations.
EditionReplay ReplayEditionMatch(EditionReplayTable& table, const EditionRecording& recording, bool board,
                                 const std::function<std::int64_t()>& allocations = {});

}  // namespace kvr::testing
