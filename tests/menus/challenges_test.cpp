/*
 * Checks how a tracker counts cards, passed turns and match ends as challenge progress, stores it
 * in the player preferences and exchanges it with a service. Tests fire the events without naming
 * a tracker; the counts stay open until SaveProgressEvent commits them or RevertProgressEvent
 * drops them, and ProgressOf and SyncedOf read the outcome. MatchStarted comes before the events
 * of a match, whose tables are stored under its game ID. Exchanges run over frames, so a test
 * steps the engine before it looks at what was sent or credited.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/platform/player_prefs.h"
#include "menus/progress/offline_challenges.h"
#include "support/menus/menus_test.h"
#include "support/menus/test_challenges.h"

namespace kvr::menus {
namespace {

using namespace ::testing;
using namespace kvr::testing;

const core::AccountID ada("00000000-0000-0000-0000-00000000000a");
const core::AccountID bo("00000000-0000-0000-0000-00000000000b");
const core::GameID firstGame("00000000-0000-0000-0000-000000000001");
const core::GameID secondGame("00000000-0000-0000-0000-000000000002");

class Challenges : public MenusTest {
protected:
    void SetUp() override { LaunchMenus(); }

    // The first call adds the component and keeps it; later calls return the same one. Tests that
    // use the tracker field directly rely on an earlier call, since the field starts out empty.
    engine::Ref<TestChallenges> Tracker() { return tracker ? tracker : tracker = Add<TestChallenges>(); }
    std::int32_t ProgressOf(std::int32_t id) { return Tracker()->Find(id)->Progress(); }
    std::int32_t SyncedOf(std::int32_t id) { return Tracker()->Find(id)->LastSyncedProgress(); }
    /// A tracker made anew from the preferences, as after a restart of the app.
    void Reload() {
        // The old tracker goes before the new one is added, or both would hear the same events.
        // Step runs a frame between the two, and clearing the field makes Tracker() add a fresh
        // component.
        if (tracker) engine::Destroy(tracker->sceneObject());
        Step();
        tracker = nullptr;
        Tracker();
    }
    /// Cards in the current match, each batch committed; no complex event fires.
    static void Commit(int cards) {
        for (int i = 0; i < cards; ++i) CardPlayed().Fire();
        SaveProgressEvent().Fire();
    }
    // The match ends before the save, so what the end of the match grants is committed with the
    // rest. With save false the counts stay open for a later save or revert.
    void Play(int cards, int turns, bool save) {
        for (int i = 0; i < cards; ++i) CardPlayed().Fire();
        for (int i = 0; i < turns; ++i) TurnPassed().Fire();
        MatchEndedEvent().Fire();
        if (save) SaveProgressEvent().Fire();
    }
    static SyncChallenges Service(std::vector<SyncChallengeData> progress) {
        SyncChallenges service;
        service.progress = std::move(progress);
        return service;
    }

    engine::Ref<TestChallenges> tracker;
};

TEST_F(Challenges, OnlyASavedMatchCountsAndACompletionIsToldOnTheNextEvent) {
    int completions = 0;
    Tracker()->challengeCompleted.Add(tracker.Get(), [&] { ++completions; });
    Tracker()->MatchStarted(firstGame);
    Play(2, 0, false);
    RevertProgressEvent().Fire();
    EXPECT_EQ(ProgressOf(1), 0);

    Tracker()->MatchStarted(secondGame);
    Play(3, 1, true);
    EXPECT_EQ(ProgressOf(1), 3);
    EXPECT_EQ(ProgressOf(2), 1);
    // The save completes two challenges, but their callbacks wait: the next event, a passed turn
    // here, delivers both.
    EXPECT_EQ(completions, 0);
    TurnPassed().Fire();
    EXPECT_EQ(completions, 2);

    tracker->active = false;
    CardPlayed().Fire();
    SaveProgressEvent().Fire();
    EXPECT_EQ(tracker->Find(1)->TurnProgress, 0);
    // FireWithoutCheck reaches an inactive tracker too, so the count goes up to 1.
    CardPlayed().FireWithoutCheck();
    EXPECT_EQ(tracker->Find(1)->TurnProgress, 1);
}

TEST_F(Challenges, ComplexEventsFireAtTheEndOfTheirMatchAndAreKeptPerMatch) {
    // Each row gives the cards and turns of one match and what challenges 3 and 4 must then hold.
    // Challenge 3 needs two cards, and a third adds nothing; challenge 4 is granted only when no
    // turn was passed, even if no card was played.
    const struct {
        int cards;
        int turns;
        std::int32_t twoCards;
        std::int32_t withoutPassing;
    } matches[] = {{1, 1, 0, 0}, {2, 1, 1, 0}, {3, 0, 1, 1}, {0, 0, 0, 1}};
    for (const auto& match : matches) {
        core::KVRPlayerPrefs::DeleteAll();
        Reload();
        Tracker()->MatchStarted(firstGame);
        Play(match.cards, match.turns, true);
        EXPECT_EQ(ProgressOf(3), match.twoCards) << match.cards << " cards";
        EXPECT_EQ(ProgressOf(4), match.withoutPassing) << match.turns << " turns";
    }
    // A match's tables outlast the tracker: one card of two, and one pass, are remembered.
    core::KVRPlayerPrefs::DeleteAll();
    Reload();
    Tracker()->MatchStarted(firstGame);
    CardPlayed().Fire();
    TurnPassed().Fire();
    SaveProgressEvent().Fire();
    Tracker()->MatchStarted(secondGame);
    SaveProgressEvent().Fire();
    // The stored text has one section per game, joined by $|$. In a section $>$ follows the game
    // ID, $,$ parts the entries and $:$ parts an entry's number from its JSON. The first match has
    // 2 - 1 = 1 card left and a pass on record; the second is untouched.
    EXPECT_EQ(core::KVRPlayerPrefs::GetString(OfflineChallenges::EventsPrefKey, ""),
              firstGame.ToString() + R"($>$10$:${"numberLeft":1}$,$11$:${"failed":true}$|$)" + secondGame.ToString() +
                  R"($>$10$:${"numberLeft":2}$,$11$:${"failed":false})");
    Reload();
    Tracker()->MatchStarted(firstGame);
    // One more card takes the remembered 1 to 0, so challenge 3 is granted at the match's end,
    // while the remembered pass still denies challenge 4.
    CardPlayed().Fire();
    MatchEndedEvent().Fire();
    SaveProgressEvent().Fire();
    EXPECT_EQ(ProgressOf(3), 1);
    EXPECT_EQ(ProgressOf(4), 0);
}

TEST_F(Challenges, TheServicesProgressMergesAndCountsAsSynchronised) {
    // The gain not yet synchronised, progress - synced but at least 0, is added to the service's
    // value, and the result never falls below the local progress. So 4, 2, 5 gives 5 + 2 = 7; 4,
    // 2, 1 gives 3, raised to 4; 1, 3, 2 has no gain and gives 2. The last row would overflow and
    // stops at INT32_MAX.
    const struct {
        std::int32_t progress;
        std::int32_t synced;
        std::int32_t service;
        std::int32_t merged;
    } cases[] = {{4, 2, 5, 7}, {4, 2, 1, 4}, {1, 3, 2, 2}, {0, 0, 5, 5}, {INT32_MAX - 1, 0, INT32_MAX, INT32_MAX}};
    for (const auto& each : cases) {
        Tracker()->Find(2)->Load(each.progress, 0, each.synced);
        Tracker()->SaveProgress();
        tracker->LoadFromDictionary(Service({{2, each.service}}));
        EXPECT_EQ(ProgressOf(2), each.merged);
        EXPECT_EQ(SyncedOf(2), each.service);
    }
    // Unknown and negative entries are passed over; a challenge listed twice merges each of its entries in turn.
    Tracker()->Find(1)->Load(1, 0, 1);
    tracker->SaveProgress();
    // The entry of 3 sets both progress and synced to 3, so nothing counts as a gain when 9 is
    // merged and the result is exactly 9. The entries for 99 and -4 account for the two log lines.
    tracker->LoadFromDictionary(Service({{99, 5}, {1, 3}, {1, 9}, {1, -4}}));
    EXPECT_EQ(ProgressOf(1), 9);
    EXPECT_EQ(SyncedOf(1), 9);
    EXPECT_EQ(Logged::Take("skipping the service's progress"), 2);
}

TEST_F(Challenges, AnExchangeSendsTheGainsOnceAndLeavesWhatCameMeanwhileForTheNext) {
    Tracker()->SwitchAccount(ada);
    Tracker()->MatchStarted(firstGame);
    Commit(2);
    tracker->answerFrames = 3;
    tracker->TryToSyncProgressWithServer();
    // Called while the first answer is still on its way. The card committed next goes out in the
    // second exchange, as 3 - 2 = 1, and the first two cards are not sent again.
    tracker->TryToSyncProgressWithServer();
    Commit(1);
    Step(10);
    EXPECT_THAT(tracker->sent, ElementsAre(ChallengeValues{{1, 2}}, ChallengeValues{{1, 1}}));
    EXPECT_EQ(SyncedOf(1), 3);
    EXPECT_THAT(tracker->achievements, IsEmpty());

    // Nothing to send, and the same level: no exchange.
    tracker->TryToSyncProgressWithServer();
    Step(2);
    EXPECT_EQ(tracker->sent.size(), 2U);
    // A level that the service lacks goes alone.
    tracker->level = 2;
    tracker->TryToSyncProgressWithServer();
    Step(2);
    ASSERT_EQ(tracker->sent.size(), 3U);
    EXPECT_THAT(tracker->sent.back(), IsEmpty());
    tracker->serverLevel = 2;

    // A refusal changes nothing, so the same gains go again.
    tracker->accepts = false;
    Commit(1);
    tracker->TryToSyncProgressWithServer();
    Step(5);
    tracker->accepts = true;
    // Progress is 4 and synced stayed at 3 through the refusal, so this exchange carries the same
    // gain of 1; once accepted, it moves synced to 4.
    tracker->TryToSyncProgressWithServer();
    Step(5);
    EXPECT_THAT(tracker->sent, ElementsAre(_, _, _, ChallengeValues{{1, 1}}, ChallengeValues{{1, 1}}));
    EXPECT_EQ(SyncedOf(1), 4);
}

TEST_F(Challenges, AnAnswerThatComesAfterASwitchOfAccountIsCreditedToTheAccountThatSentIt) {
    Tracker()->SwitchAccount(ada);
    Tracker()->MatchStarted(firstGame);
    Commit(2);
    tracker->answerFrames = 3;
    tracker->TryToSyncProgressWithServer();
    // A frame passes as ada before the account changes. Bo's card is then committed while ada's
    // answer is pending, so a misdirected credit would show in bo's synced value.
    Step();
    tracker->SwitchAccount(bo);
    Commit(1);
    Step(5);
    EXPECT_EQ(SyncedOf(1), 0);
    EXPECT_EQ(ProgressOf(1), 1);
    tracker->SwitchAccount(ada);
    EXPECT_EQ(ProgressOf(1), 2);
    EXPECT_EQ(SyncedOf(1), 2);
}

TEST_F(Challenges, AnAnswerThatComesAfterTheTrackerWasMadeAnewIsCreditedToTheNewOne) {
    Tracker()->SwitchAccount(ada);
    Tracker()->MatchStarted(firstGame);
    Commit(2);
    tracker->answerFrames = 3;
    tracker->TryToSyncProgressWithServer();
    Reload();
    Step(5);
    EXPECT_EQ(SyncedOf(1), 2);
    tracker->TryToSyncProgressWithServer();
    Step(2);
    EXPECT_THAT(tracker->sent, IsEmpty());
}

TEST_F(Challenges, TheFirstLoginTakesTheProgressMadeSignedOutAndALaterAccountStartsFromItsOwn) {
    Tracker()->MatchStarted(firstGame);
    Play(2, 1, true);
    tracker->SwitchAccount(ada);
    EXPECT_EQ(ProgressOf(1), 2);
    EXPECT_EQ(core::KVRPlayerPrefs::GetString(OfflineChallenges::ProgressPrefKey, "none"), "");
    tracker->SwitchAccount(ada);
    EXPECT_EQ(tracker->wipes, 0);
    tracker->SwitchAccount(bo);
    EXPECT_EQ(ProgressOf(1), 0);
    tracker->SwitchAccount(ada);
    EXPECT_EQ(ProgressOf(1), 2);
    // Only a switch to another account wipes what the edition keeps outside the accounts.
    EXPECT_EQ(tracker->wipes, 2);
    Reload();
    EXPECT_EQ(ProgressOf(1), 2);
}

TEST_F(Challenges, SigningInAgainAsTheSameAccountKeepsTheTurnsGains) {
    Tracker()->SwitchAccount(ada);
    tracker->MatchStarted(firstGame);
    CardPlayed().Fire();
    CardPlayed().Fire();
    // The two cards are still uncommitted here. Reading the stored progress again would drop them,
    // so a repeated sign-in must leave the open counts alone.
    tracker->SwitchAccount(ada);
    SaveProgressEvent().Fire();
    EXPECT_EQ(ProgressOf(1), 2);
}

TEST_F(Challenges, ADamagedStoredEntryIsSkippedAndTheOthersKept) {
    const std::string good = R"({"ChallengeID":2,"Progress":4,"LastCheckedProgress":1,"LastSyncedProgress":1})";
    // The field logged is the number of messages, and second the progress of challenge 2
    // afterwards. 1099511627776 does not fit a 32-bit progress; a repeated entry and a bare text
    // cost one message each; an entry without its checked and synced values gives way to the full
    // one; the undefined ID 77 is not logged.
    const struct {
        std::string stored;
        int logged;
        std::int32_t second;
    } cases[] = {
        {"no json", 1, 0},
        {R"({"challenges":{}})", 1, 0},
        {R"({"challenges":[{"ChallengeID":1,"Progress":"many"},)" + good + "]}", 1, 4},
        {R"({"challenges":[{"ChallengeID":1,"Progress":1099511627776},)" + good + "]}", 1, 4},
        {R"({"challenges":[)" + good + "," + good + R"(,"text"]})", 2, 4},
        {R"({"challenges":[{"ChallengeID":2,"Progress":1},)" + good + "]}", 1, 4},
        {R"({"challenges":[{"ChallengeID":77,"Progress":9},)" + good + "]}", 0, 4},
    };
    for (const auto& each : cases) {
        core::KVRPlayerPrefs::SetString(OfflineChallenges::ProgressPrefKey, each.stored);
        Reload();
        EXPECT_EQ(Logged::Take("[OfflineChallenges]"), each.logged) << each.stored;
        EXPECT_EQ(ProgressOf(2), each.second) << each.stored;
    }
    // A challenge without a definition is kept for a later edition.
    tracker->SaveProgress();
    EXPECT_THAT(core::KVRPlayerPrefs::GetString(OfflineChallenges::ProgressPrefKey, ""),
                HasSubstr("\"ChallengeID\":77"));

    const std::string game = firstGame.ToString();
    for (const std::string& events : {std::string("no-section"), std::string("not-a-guid$>$10$:${}"),
                                      game + "$>$ten$:${}$,$11$:$[1]$,$10$:${\"numberLeft\":1}"}) {
        core::KVRPlayerPrefs::SetString(OfflineChallenges::EventsPrefKey, events);
        Reload();
        Logged::TakeAll();
    }
    tracker->MatchStarted(firstGame);
    // The last of the three texts is the one loaded now. Its entries ten and 11 cannot be read,
    // but entry 10 can, with 1 left, so this one card is enough for challenge 3.
    CardPlayed().Fire();
    MatchEndedEvent().Fire();
    SaveProgressEvent().Fire();
    EXPECT_EQ(ProgressOf(3), 1);
}

TEST_F(Challenges, DefinitionsKnowTheirTagsAndCompletion) {
    const auto calm = Tracker()->Find(4);
    EXPECT_EQ(calm->GetGooglePlayID(), "calm");
    EXPECT_EQ(Tracker()->Find(1)->GetGooglePlayID(), "");
    EXPECT_TRUE(calm->HasTag(OfflineChallenges::SteamAchievement));
    EXPECT_EQ(calm->ToString(),
              "[CountingChallenge, ChallengeID=4, Progress=0, LastCheckedProgress=0, LastSyncedProgress=0]");
    calm->Load(1, 1, 0);
    EXPECT_TRUE(tracker->IsChallengeComplete("challenge 4"));
    EXPECT_FALSE(tracker->IsChallengeComplete("challenge 1"));
    EXPECT_EQ(tracker->CompletedChallenges(), 1);
    tracker->TryToSyncProgressWithServer();
    Step(2);
    EXPECT_THAT(tracker->achievements, ElementsAre(4));
    EXPECT_EQ(CampaignGameFinishedEvent(true, "coast").ToString(), "CampaignGameFinishedEvent(True,coast)");
}

TEST_F(Challenges, StoredProgressIsTakenAsTheDefinitionSaysAndWhatIsSetStaysAfterARestart) {
    Tracker()->Find(2)->Load(4, 1, 1);
    tracker->SaveProgress();
    // The definition's augment gets the stored model during LoadChallenges and hands back the one
    // to use. Challenge 2 has one here, so its checked value rises from 1 to 4, while challenge 1
    // stays at 0.
    std::dynamic_pointer_cast<CountingChallenge>(tracker->Find(2))->augment = [](ChallengeModelPtr stored) {
        stored->LastCheckedProgress = stored->Progress;
        return stored;
    };
    tracker->LoadChallenges();
    EXPECT_EQ(tracker->Find(2)->LastCheckedProgress(), 4);
    EXPECT_EQ(tracker->Find(1)->LastCheckedProgress(), 0);

    // A developer sets the progress of list positions 2 and 3, each within what it requires.
    const struct {
        std::int32_t progress;
        int start;
        int end;
        std::vector<std::int32_t> expected;
    } cheats[] = {{9, 2, 3, {0, 5, 1, 0}}, {2, 0, 1, {2, 5, 1, 0}}, {-3, 1, 9, {0, 0, 0, 0}}};
    for (const auto& each : cheats) {
        // Positions count from 1 and include both ends; those outside the list are ignored. 9 is
        // cut to the 5 and 1 that challenges 2 and 3 require, start 0 reaches only challenge 1,
        // and -3 becomes 0. Each row builds on the one before, because the changes are stored.
        tracker->CheatChallengeProgress(each.progress, each.start, each.end);
        Reload();
        std::vector<std::int32_t> progress;
        for (std::int32_t id = 1; id <= 4; ++id) progress.push_back(ProgressOf(id));
        EXPECT_EQ(progress, each.expected) << each.progress << " from " << each.start << " to " << each.end;
    }
    // What was shown, and what the service holds, are kept.
    EXPECT_EQ(Tracker()->Find(2)->LastCheckedProgress(), 4);
    EXPECT_EQ(Tracker()->Find(2)->LastSyncedProgress(), 1);

    // What the player was shown stays shown after a restart.
    tracker->Find(1)->Load(2, 0, 0);
    tracker->MarkAllProgressAsChecked();
    Reload();
    EXPECT_EQ(Tracker()->Find(1)->LastCheckedProgress(), 2);
}

}  // namespace
}  // namespace kvr::menus
