/*
 * Saves, loads, deletes and damages matches in the app's data folder and checks both memory and
 * disk. A match goes through SaveGame, a routine that runs over frames: it copies the state of the
 * match, writes it off the main thread and updates an index of the matches that lies beside their
 * files. Tests that ask what is really on disk use Relaunch, which drops the provider's memory.
 * HeldMessage holds a write open and Replacements counts writes, which makes the timing of saves
 * visible.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/core.h>

#include <future>

#include "app/preferences/prefs.h"
#include "app/saves/get_local_save_games.h"
#include "app/saves/match_init_data.h"
#include "app/saves/save_files.h"
#include "app/saves/save_meta_data_provider.h"
#include "content/files/file_io.h"
#include "core/platform/paths.h"
#include "core/routines/command_util.h"
#include "core/services/finder.h"
#include "engine/files/files.h"
#include "engine/routines/main_thread.h"
#include "engine/types/type_registry.h"
#include "net/json/json.h"
#include "net/json/network_message_event.h"
#include "support/app/app_test.h"
#include "support/file_size_limit.h"
#include "support/logged.h"

namespace kvr::app {
namespace {

using namespace engine;
using namespace ::testing;
using namespace kvr::testing;
using core::Paths::AppDataPath;

// Gives each match accounts of its own. Passing the same id with another turn makes a later
// version of one match, which goes to the same file, as the tests of overlapping saves need.
std::shared_ptr<SaveData> newMatch(int turn = 0, core::GameID id = core::GameID::New()) {
    const auto account = core::AccountID::New();
    const auto state = std::make_shared<net::SerializedGameState>();
    state->GameOptions.Add("board", "coast");
    return std::make_shared<SaveData>(id, state, account, std::vector{account}, turn, 5,
                                      std::vector<PlayerInfoSaveData>{{account, "Ann", true, 0}}, "intro", "Solo");
}

std::filesystem::path fileOf(const SaveData& match) {
    return AppDataPath(SaveFiles::MatchPath(match.GetSaveFileName()));
}

SaveData readMatch(const std::filesystem::path& file) {
    return net::JSON::TryDeserialize<SaveData>(Files::ReadAll(file)).value();
}

/// A message that, when it is encoded off the main thread, holds that thread until the test lets it go.
class HeldMessage final : public net::NetworkMessageEvent {
public:
    static void Describe(Type<HeldMessage>& type) {
        // The held property has no setter, so it is only written to the file. Encoding reads it
        // through held(), and that is what makes the encoder wait.
        type.Base<net::NetworkMessageEvent>()
            .Field("text", &HeldMessage::text)
            .Property("held", &HeldMessage::held, nullptr);
    }

    bool held() const {
        // Waiting on the main thread would block the very test that is to release it. The limit of
        // ten seconds lets a failed test end instead of hanging. `release` must have been given a
        // future before this runs on another thread, because waiting on an empty one is undefined.
        if (!IsMainThread()) release.wait_for(std::chrono::seconds(10));
        return true;
    }

    std::string text;
    std::shared_future<void> release;
};

/// Counts the times a file is replaced. A hard link keeps the last version's inode, so no new one can take its number.
class Replacements {
public:
    Replacements(std::filesystem::path file, std::filesystem::path mark)
        : file(std::move(file)), mark(std::move(mark)) {
        // A file that is there already gets its mark but is not counted, so the count covers
        // replacements from now on.
        look();
        count = 0;
    }

    /// Called after every frame, since the save loop writes each file at most once a frame.
    void look() {
        // The same inode under both names means nothing has changed. If the file is missing at
        // first, its first write finds no mark and counts 1, the next look finds both equal and
        // adds nothing, and a replacement has a new inode and counts 2.
        if (!exists(file) || (exists(mark) && equivalent(file, mark))) return;
        // A hard link cannot be made over an existing name, so the old mark goes first; removing
        // one that is not there does no harm.
        std::filesystem::remove(mark);
        std::filesystem::create_hard_link(file, mark);
        ++count;
    }

    int count = 0;

private:
    std::filesystem::path file;
    std::filesystem::path mark;
};

class SavedGamesTest : public AppTest {
public:
    void SetUp() override {
        Types::Register<HeldMessage>();
        Launch();
    }

    void Relaunch() {
        // Files outlast the restart while objects in memory do not, so what a test sees afterwards
        // was read from disk.
        Restart();
        Launch();
    }

    static Ref<SaveMetaDataProvider> Saves() { return core::Finder::FindOrThrow<SaveMetaDataProvider>(); }
    // A failed ASSERT leaves only this helper, and the test goes on. What is asserted is that the
    // routine ended well, which it also does when the file could not be written.
    void Save(std::shared_ptr<SaveData> match) { ASSERT_TRUE(RunToEnd(Saves()->SaveGame(match, {{"mode", "fast"}}))); }
};

TEST_F(SavedGamesTest, AMatchAndTheOfflineAccountsOutlastTheApp) {
    const core::Guid seat = Saves()->GetOfflineGuid(3);
    const auto match = newMatch(7);
    Save(match);
    Relaunch();

    EXPECT_NE(seat, core::Guid());
    EXPECT_EQ(Saves()->GetOfflineGuid(3), seat);
    // There are four offline accounts, for seats 0 to 3; a seat outside them gives the empty Guid,
    // not an error.
    EXPECT_EQ(Saves()->GetOfflineGuid(4), core::Guid());
    EXPECT_EQ(Saves()->GetOfflineGuid(-1), core::Guid());
    const SaveMetaData entry = Saves()->GetFirstMatchOfType(net::MatchType::Solo).value();
    EXPECT_EQ(entry.gameName, "OfflineSaveGameSoloMode");
    EXPECT_EQ(entry.NameForAccountID(*match->activePlayer), "Ann");
    const SaveData loaded = Saves()->GetGameContainingScenarioKey("intro").value();
    EXPECT_EQ(loaded.turnNumber, 7);
    EXPECT_EQ(loaded.currentState->GameOptions.at("board"), "coast");
    // The last state is left out of the file: the match in memory has one, the loaded copy has
    // none.
    EXPECT_EQ(loaded.playerStates.at(*match->activePlayer).lastState, nullptr);
    EXPECT_NE(match->playerStates.at(*match->activePlayer).lastState, nullptr);
}

/// A match of the players named, the first of whom is to move; account n is the n-th `idText`.
std::shared_ptr<SaveData> matchOf(std::vector<std::string> names) {
    std::vector<core::AccountID> accounts;
    std::vector<PlayerInfoSaveData> players;
    for (std::size_t seat = 0; seat < names.size(); ++seat) {
        // Fixed ids make the written text predictable: seat 0 gets the id ending in 000000000001,
        // padded to twelve digits.
        accounts.emplace_back(fmt::format("00000000-0000-0000-0000-{:012}", seat + 1));
        players.push_back({accounts.back(), names[seat], seat == 0, seat == 0 ? 0 : 2});
    }
    const auto state = std::make_shared<net::SerializedGameState>();
    auto match = std::make_shared<SaveData>(core::GameID("00000000-0000-0000-0000-000000000099"), state,
                                            accounts.front(), accounts, 7, 5, players, "intro", "PassAndPlay");
    match->lastPlayed = 1700000000000;
    return match;
}

TEST_F(SavedGamesTest, TheIndexNamesAMatchByItsPlayersAndLeavesTheRestOfItsEntryEmpty) {
    // The name goes by the number of players, not by the match type: matchOf gives PassAndPlay
    // each time, yet a single player yields the solo name.
    const std::pair<std::vector<std::string>, const char*> rows[] = {
        {{"Ann"}, "OfflineSaveGameSoloMode"},
        {{"Ann", "Bo"}, "OfflineSaveGame"},
        {{"Ann", "Bo", "Cy"}, "OfflineSaveGame"},
    };
    for (const auto& [names, gameName] : rows) {
        const auto match = matchOf(names);
        Save(match);
        const SaveMetaData entry = Saves()->GetSaveForGame(match->gameID).value();
        EXPECT_EQ(entry.gameName, gameName) << names.size();
        ASSERT_EQ(entry.names.size(), names.size());
        for (std::size_t seat = 0; seat < names.size(); ++seat) {
            EXPECT_EQ(entry.names[seat].accountID, match->orderedPlayers[seat].AccountID);
            EXPECT_EQ(entry.names[seat].username, names[seat]);
            EXPECT_THAT(entry.names[seat].metadata, IsEmpty());
        }
        // The match has an active player, turn 7 and creation time 5, but its index entry keeps
        // the empty values for these; of the two times only lastPlayed is carried over.
        EXPECT_EQ(entry.activePlayer, std::nullopt);
        EXPECT_EQ(entry.turnNumber, 0);
        EXPECT_EQ(entry.createdAt, 0);
        EXPECT_EQ(entry.lastPlayed, match->lastPlayed);
    }
}

TEST_F(SavedGamesTest, TheIndexAndAMatchAreWrittenUnderTheirWireKeys) {
    Save(matchOf({"Ann", "Bo"}));
    std::string accounts;
    for (int seat = 0; seat < 4; ++seat) {
        accounts += (seat > 0 ? ",\"" : "\"") + Saves()->GetOfflineGuid(seat).ToString() + '"';
    }
    const std::string game = "00000000-0000-0000-0000-000000000099";
    const std::string ann = "00000000-0000-0000-0000-000000000001", bo = "00000000-0000-0000-0000-000000000002";
    // Compared as a whole, so a renamed, added or reordered key fails here. The empty activePlayer
    // has no key at all, while zeros are written out.
    EXPECT_EQ(Files::ReadAll(AppDataPath(SaveFiles::metaDataFilePath)),
              R"({"offlineIDs":[)" + accounts + R"(],"gamesMeta":{")" + game + R"(":{"gameID":")" + game +
                  R"(","options":{"mode":"fast"},"names":[{"accountID":")" + ann +
                  R"(","username":"Ann","metadata":{}},{"accountID":")" + bo +
                  R"(","username":"Bo","metadata":{}}],"turnNumber":0,"createdAt":0,"lastMove":0,)"
                  R"("lastPlayed":1700000000000,"scenarioKey":"intro","gameName":"OfflineSaveGame",)"
                  R"("matchType":"PassAndPlay"}}})");

    const std::string match = Files::ReadAll(AppDataPath("savedgames/" + game + ".json"));
    EXPECT_THAT(match,
                StartsWith(R"({"gameID":")" + game + R"(","currentState":{"name":"SerializedGameState","value":{)"));
    EXPECT_THAT(match, EndsWith(R"(,"activePlayer":")" + ann + R"(","playerStates":{")" + ann +
                                R"(":{"displayActions":[]},")" + bo +
                                R"(":{"displayActions":[]}},"turnNumber":7,)"
                                R"("lastPlayed":1700000000000,"createdAt":5,"orderedPlayers":[{"accountID":")" +
                                ann + R"(","screenName":"Ann","isHuman":true,"aiLevel":0},{"accountID":")" + bo +
                                R"(","screenName":"Bo","isHuman":false,"aiLevel":2}],"scenarioKey":"intro",)"
                                R"("matchType":"PassAndPlay"})"));
}

TEST_F(SavedGamesTest, ClearingDeletesEveryFileOfTheFolderAndWritesAnEmptyIndexAtOnce) {
    const auto first = newMatch(), second = newMatch();
    Save(first);
    Save(second);
    Files::WriteAtomically(AppDataPath("savedgames/nectra.json"), "{}");
    const core::Guid seat = Saves()->GetOfflineGuid(0);

    Saves()->ClearSaves();
    EXPECT_THAT(Saves()->GetGames(), IsEmpty());
    std::vector<std::string> left;
    for (const auto& file : std::filesystem::directory_iterator(AppDataPath("savedgames"))) {
        left.push_back(file.path().filename().string());
    }
    EXPECT_THAT(left, ElementsAre("_GameMetaData"));
    // The offline accounts stay in the index, which is why the check starts behind them and the
    // seat's id is the same after the relaunch.
    EXPECT_THAT(Files::ReadAll(AppDataPath(SaveFiles::metaDataFilePath)), EndsWith(R"(],"gamesMeta":{}})"));

    Relaunch();
    EXPECT_THAT(Saves()->GetGames(), IsEmpty());
    EXPECT_EQ(Saves()->GetOfflineGuid(0), seat);
}

TEST_F(SavedGamesTest, TheNewestRequestIsWrittenLast) {
    const auto id = core::GameID::New();
    std::vector<RoutineHandle> saves;
    for (int turn = 1; turn <= 12; ++turn) {
        saves.push_back(Start(Saves()->SaveGame(newMatch(turn, id), {})));
        // A frame passes after every third request, so some requests share a frame and others may
        // meet a write still going on. Whatever the overlap, turn 12 has to be what stays.
        if (turn % 3 == 0) Step();
    }
    ASSERT_TRUE(WaitFor([&] { return std::ranges::all_of(saves, &RunningRoutine::IsDone); }));
    EXPECT_EQ(Saves()->GetFirstGame().value().turnNumber, 12);
}

TEST_F(SavedGamesTest, AMatchIsWrittenAsItWasWhenItsSaveBegan) {
    const auto match = newMatch();
    const auto message = std::make_shared<HeldMessage>();
    message->text = "as saved";
    std::promise<void> release;
    message->release = release.get_future().share();
    match->playerStates.at(*match->activePlayer).displayActions.push_back(message);

    const RoutineHandle save = Start(Saves()->SaveGame(match, {}));
    Step();
    ASSERT_TRUE(core::CommandUtil::Paused()) << "the match is being written";
    // The frame loop goes on with the match while the file is written.
    message->text = "played on";
    match->currentState->GameOptions.at("board") = "marsh";
    // Released only after both changes, so the encoder is still at work while they are made. If it
    // read the live match, the file would have the new text and board in it.
    release.set_value();
    ASSERT_TRUE(WaitFor([&] { return save->IsDone(); }));

    const SaveData saved = readMatch(fileOf(*match));
    const auto& shown = saved.playerStates.at(*match->activePlayer).displayActions;
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_EQ(dynamic_cast<const HeldMessage&>(*shown[0]).text, "as saved");
    EXPECT_EQ(saved.currentState->GameOptions.at("board"), "coast");
}

TEST_F(SavedGamesTest, RequestsOfAFrameAreWrittenOnceAndOneDuringAWriteIsWrittenNext) {
    const auto id = core::GameID::New();
    // The match made here only supplies the path, which depends on the id. The marks share the
    // data folder, since a hard link cannot cross file systems.
    Replacements matchWrites(fileOf(*newMatch(0, id)), AppDataPath("match-mark"));
    Replacements indexWrites(AppDataPath(SaveFiles::metaDataFilePath), AppDataPath("index-mark"));
    std::vector<RoutineHandle> saves;
    const auto request = [&](int turn) {
        saves.push_back(Start(Saves()->SaveGame(newMatch(turn, id), {{"request", std::to_string(turn)}})));
    };
    const auto saveAll = [&] {
        ASSERT_TRUE(WaitFor([&] {
            matchWrites.look();
            indexWrites.look();
            return std::ranges::all_of(saves, &RunningRoutine::IsDone);
        }));
        matchWrites.look();
        indexWrites.look();
    };
    const auto written = [&] {
        Relaunch();
        return std::pair(Saves()->GetFirstGame().value().turnNumber, Saves()->GetGames().at(0).options->at("request"));
    };

    // No Step comes between the requests, so one write serves all three and stores the newest.
    for (int turn = 1; turn <= 3; ++turn) request(turn);
    saveAll();
    EXPECT_EQ(matchWrites.count, 1);
    EXPECT_EQ(indexWrites.count, 1);
    EXPECT_EQ(Logged::Take("Save complete version: 3 3"), 1);
    EXPECT_EQ(written(), std::pair(3, std::string("3")));

    saves.clear();
    request(4);
    Step();
    ASSERT_TRUE(core::CommandUtil::Paused()) << "the match is being written";
    // The write of turn 4 already holds its copy, so turn 5 cannot join it and needs a write of
    // its own. That makes 1 + 2 = 3 for each file. The logged version is 2 because the numbers
    // start again with the relaunch.
    request(5);
    saveAll();
    EXPECT_EQ(matchWrites.count, 3);
    EXPECT_EQ(indexWrites.count, 3);
    EXPECT_EQ(Logged::Take("Save complete version: 2 2"), 1);
    EXPECT_EQ(written(), std::pair(5, std::string("5")));
}

TEST_F(SavedGamesTest, ADroppedSaveBlocksNoLaterOne) {
    const RoutineHandle dropped = Start(Saves()->SaveGame(newMatch(), {}));
    Step();
    // Stopped in the middle of its save. If the pause or the writer's turn were not given back,
    // the app would stay paused or the next Save would never end.
    dropped->Stop();
    EXPECT_FALSE(core::CommandUtil::Paused());

    const auto match = newMatch();
    Save(match);
    EXPECT_TRUE(exists(fileOf(*match)));
}

TEST_F(SavedGamesTest, DamagedFilesAreLoggedAndDiscarded) {
    for (const char* garbage : {"", "{\"gameID\":", "null", "[1]", R"({"gameID": 5, "offlineIDs": 5})"}) {
        const auto match = newMatch();
        Save(match);
        Files::WriteAtomically(fileOf(*match), garbage);
        // Reading finds the damage and takes away both the file and its index entry, so the next
        // round starts without matches.
        EXPECT_FALSE(Saves()->GetFirstGame()) << garbage;
        EXPECT_FALSE(exists(fileOf(*match)));
        EXPECT_THAT(Saves()->GetGames(), IsEmpty());

        const core::Guid seat = Saves()->GetOfflineGuid(0);
        Files::WriteAtomically(AppDataPath(SaveFiles::metaDataFilePath), garbage);
        // Init reads the index again without a relaunch. A damaged one yields new accounts, so the
        // id is neither the old one nor empty. Together with the match above that makes two logged
        // errors a round.
        Saves()->Init();
        EXPECT_THAT(Saves()->GetOfflineGuid(0), AllOf(Ne(seat), Ne(core::Guid())));
        EXPECT_THAT(Logged::TakeAll(), Contains(Field(&LogEntry::type, LogType::Error)).Times(2));
    }
}

TEST_F(SavedGamesTest, ListingLeavesTheFoldersOtherFilesAlone) {
    Save(newMatch());
    const auto companion = AppDataPath("savedgames/nectra.json");
    Files::WriteAtomically(companion, "[1]");
    const auto listing = std::make_shared<GetLocalSaveGames>();
    ASSERT_TRUE(RunToEnd(listing));

    EXPECT_EQ(listing->Games.size(), 1U);
    EXPECT_TRUE(exists(companion));
    EXPECT_TRUE(exists(AppDataPath(SaveFiles::metaDataFilePath)));
}

TEST_F(SavedGamesTest, ALegacyFileIsReadOnceWhenTheyAreSupported) {
    const auto match = newMatch();
    Save(match);
    const SaveMetaData entry = Saves()->GetGames().at(0);
    const auto legacy = AppDataPath("savedgames/SaveGame-intro-" + match->gameID.ToString() + ".json");
    std::filesystem::rename(fileOf(*match), legacy);
    EXPECT_FALSE(Saves()->LoadDataFromMeta(entry));

    Prefs::Get().SupportLegacySaveFiles.SetWithoutSave(true);
    // Once supported, the old file is found by scenario key and game id, and it is removed after
    // reading.
    EXPECT_TRUE(Saves()->LoadDataFromMeta(entry));
    EXPECT_FALSE(exists(legacy));
}

TEST_F(SavedGamesTest, AScenarioKeyCannotLeadALegacyNameOutOfTheFolder) {
    Prefs::Get().SupportLegacySaveFiles.SetWithoutSave(true);
    const auto match = newMatch();
    match->scenarioKey = "/../../outside";
    Save(match);
    // Without the file under its current name, the load has to fall back on the older one.
    std::filesystem::remove(fileOf(*match));
    const std::string tail = "-" + match->gameID.ToString() + ".json";
    // Were the key taken as it stands, these paths would lead to the file outside.
    Files::CreateFolder(AppDataPath("savedgames/SaveGame-"));
    const auto outside = AppDataPath("outside" + tail);
    // Each slash of the key becomes an underscore: /../../outside turns into _.._.._outside, which
    // stays a single file name.
    const auto inside = AppDataPath("savedgames/SaveGame-_.._.._outside" + tail);
    Files::WriteAtomically(outside, net::JSON::ToJSON(*match));

    Files::WriteAtomically(inside, net::JSON::ToJSON(*match));
    EXPECT_TRUE(Saves()->LoadDataFromMeta(Saves()->GetGames().at(0), true));
    EXPECT_FALSE(exists(inside));
    Files::WriteAtomically(inside, net::JSON::ToJSON(*match));
    const auto status = std::make_shared<DeleteStatus>();
    ASSERT_TRUE(RunToEnd(Saves()->DeleteSaveGame(match, true, status)));
    EXPECT_TRUE(status->deleted);
    EXPECT_FALSE(exists(inside));
    EXPECT_TRUE(exists(outside));
}

TEST_F(SavedGamesTest, ASaveThatCannotBeWrittenLeavesTheLastOneWhole) {
    const auto id = core::GameID::New();
    Save(newMatch(1, id));
    {
        // The routine still ends well although the new version cannot be written. The limit is
        // gone again before the relaunch, which then finds turn 1 on disk.
        const FileSizeLimit limit(16);
        Save(newMatch(2, id));
    }
    Relaunch();
    EXPECT_EQ(Saves()->GetFirstGame().value().turnNumber, 1);
}

TEST_F(SavedGamesTest, DeletingAMatchThatHasNoFileChangesNothing) {
    const auto kept = newMatch();
    const auto gone = newMatch();
    Save(kept);
    Save(gone);
    std::filesystem::remove(fileOf(*gone));
    // Files under the older naming are not looked for unless they are supported.
    const auto legacy = AppDataPath("savedgames/SaveGame-intro-" + gone->gameID.ToString() + ".json");
    Files::WriteAtomically(legacy, net::JSON::ToJSON(*gone));
    // Only in memory, so that a rewritten index would show.
    Saves()->RemoveMetaData(kept->gameID);
    const auto index = AppDataPath(SaveFiles::metaDataFilePath);
    const std::string written = Files::ReadAll(index);

    const auto status = std::make_shared<DeleteStatus>();
    ASSERT_TRUE(RunToEnd(Saves()->DeleteSaveGame(gone, false, status)));
    // The routine itself succeeds; a missing file is told through the status alone, and the index
    // entry stays.
    EXPECT_FALSE(status->deleted);
    EXPECT_TRUE(Saves()->GetSaveForGame(gone->gameID));
    EXPECT_EQ(Files::ReadAll(index), written);
    EXPECT_TRUE(exists(legacy));
}

TEST_F(SavedGamesTest, DeletingTellsWhetherThereWasAFileAndRewritesTheIndex) {
    const auto match = newMatch();
    Save(match);
    for (const bool expected : {true, false}) {
        const auto status = std::make_shared<DeleteStatus>();
        ASSERT_TRUE(RunToEnd(Saves()->DeleteSaveGame(match, false, status)));
        EXPECT_EQ(status->deleted, expected);
    }
    Relaunch();
    EXPECT_THAT(Saves()->GetGames(), IsEmpty());
}

TEST_F(SavedGamesTest, AnEntryWhoseFileCannotBeDeletedStays) {
    const auto match = newMatch();
    Save(match);
    const auto entry = *Saves()->GetSaveForGame(match->gameID);
    // Throws for this one path and lets other deletes through. The exception comes before the
    // entry is forgotten, so file and entry stay together.
    content::KVRFileIO::File::SetBeforeDelete([held = fileOf(*match).string()](const std::string& path) {
        if (path == held) throw UnauthorizedAccessException(path + ": Operation not permitted");
    });

    EXPECT_THROW(Saves()->DeleteSave(entry), UnauthorizedAccessException);
    EXPECT_TRUE(Saves()->GetSaveForGame(match->gameID));
    EXPECT_TRUE(exists(fileOf(*match)));
}

TEST_F(SavedGamesTest, ADeleteThatCannotRewriteTheIndexFails) {
    const auto match = newMatch();
    Save(match);
    const auto index = AppDataPath(SaveFiles::metaDataFilePath);
    std::filesystem::remove(index);
    std::filesystem::create_directory(index);
    // The file inside keeps the folder from being removed or replaced as an empty one could be.
    Files::WriteAtomically(index / "blocker", "a folder in the way");

    const auto status = std::make_shared<DeleteStatus>();
    EXPECT_FALSE(RunToEnd(Saves()->DeleteSaveGame(match, false, status)));
    // The delete counts as done only when the index is rewritten as well.
    EXPECT_FALSE(status->deleted);
    EXPECT_THROW(Saves()->ClearSaves(), std::exception);
    Logged::TakeAll();
}

TEST_F(SavedGamesTest, TheAppGoesOnWhenTheFolderCannotBeWritten) {
    std::filesystem::remove_all(AppDataPath("savedgames"));
    // A file under the folder's name makes both creating the folder and writing into it fail. The
    // launch logs that once and goes on, and the save below ends without an error too.
    Files::WriteAtomically(AppDataPath("savedgames"), "a file in the way");
    Relaunch();
    EXPECT_EQ(Logged::Take("Exception: "), 1);
    Save(newMatch());
}

TEST_F(SavedGamesTest, AStartRecordKeepsItsSeedAndDeviceToItself) {
    MatchInitData start(core::GameID::New());
    // A name makes a human player and a number an AI player, which is why only the second account
    // is listed below.
    start.AddPlayer(PlayerMatchInitData("Ann"));
    start.AddPlayer(PlayerMatchInitData(2));
    start.deviceUniqueIdentifier = "device";

    EXPECT_THAT(net::JSON::ToJSON(start), Not(AnyOf(HasSubstr("Seed"), HasSubstr("device"))));
    EXPECT_THAT(start.Clone().GetAIAccountIDs(), ElementsAre(start.players[1].accountID));
    EXPECT_EQ(start.Clone().ToString(), "[MatchInitData  players:2 resuming:False]");
}

}  // namespace
}  // namespace kvr::app
