#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/preferences/prefs.h"
#include "app/saves/get_local_save_games.h"
#include "app/saves/match_init_data.h"
#include "app/saves/save_files.h"
#include "app/saves/save_meta_data_provider.h"
#include "core/platform/paths.h"
#include "core/routines/command_util.h"
#include "core/services/finder.h"
#include "engine/files/files.h"
#include "net/json/json.h"
#include "support/app/app_test.h"
#include "support/logged.h"

namespace kvr::app {
namespace {

using namespace engine;
using namespace ::testing;
using namespace kvr::testing;
using core::Paths::AppDataPath;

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

class SavedGamesTest : public AppTest {
public:
    void SetUp() override { Launch(); }

    void Relaunch() {
        Restart();
        Launch();
    }

    static Ref<SaveMetaDataProvider> Saves() { return core::Finder::FindOrThrow<SaveMetaDataProvider>(); }
    void Save(std::shared_ptr<SaveData> match) { ASSERT_TRUE(RunToEnd(Saves()->SaveGame(match, {{"mode", "fast"}}))); }
};

TEST_F(SavedGamesTest, AMatchAndTheOfflineAccountsOutlastTheApp) {
    const core::Guid seat = Saves()->GetOfflineGuid(3);
    const auto match = newMatch(7);
    Save(match);
    Relaunch();

    EXPECT_NE(seat, core::Guid());
    EXPECT_EQ(Saves()->GetOfflineGuid(3), seat);
    EXPECT_EQ(Saves()->GetOfflineGuid(4), core::Guid());
    EXPECT_EQ(Saves()->GetOfflineGuid(-1), core::Guid());
    const SaveMetaData entry = Saves()->GetFirstMatchOfType(net::MatchType::Solo).value();
    EXPECT_EQ(entry.gameName, "OfflineSaveGameSoloMode");
    EXPECT_EQ(entry.NameForAccountID(*match->activePlayer), "Ann");
    const SaveData loaded = Saves()->GetGameContainingScenarioKey("intro").value();
    EXPECT_EQ(loaded.turnNumber, 7);
    EXPECT_EQ(loaded.currentState->GameOptions.at("board"), "coast");
    EXPECT_EQ(loaded.playerStates.at(*match->activePlayer).lastState, nullptr);
    EXPECT_NE(match->playerStates.at(*match->activePlayer).lastState, nullptr);
}

TEST_F(SavedGamesTest, TheNewestRequestIsWrittenLast) {
    const auto id = core::GameID::New();
    std::vector<RoutineHandle> saves;
    for (int turn = 1; turn <= 12; ++turn) {
        saves.push_back(Start(Saves()->SaveGame(newMatch(turn, id), {})));
        if (turn % 3 == 0) Step();
    }
    ASSERT_TRUE(WaitFor([&] { return std::ranges::all_of(saves, &RunningRoutine::IsDone); }));
    EXPECT_EQ(Saves()->GetFirstGame().value().turnNumber, 12);
}

TEST_F(SavedGamesTest, ADroppedSaveBlocksNoLaterOne) {
    const RoutineHandle dropped = Start(Saves()->SaveGame(newMatch(), {}));
    Step();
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
        EXPECT_FALSE(Saves()->GetFirstGame()) << garbage;
        EXPECT_FALSE(exists(fileOf(*match)));
        EXPECT_THAT(Saves()->GetGames(), IsEmpty());

        const core::Guid seat = Saves()->GetOfflineGuid(0);
        Files::WriteAtomically(AppDataPath(SaveFiles::metaDataFilePath), garbage);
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
    EXPECT_TRUE(Saves()->LoadDataFromMeta(entry));
    EXPECT_FALSE(exists(legacy));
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

TEST_F(SavedGamesTest, ADeleteThatCannotRewriteTheIndexFails) {
    const auto match = newMatch();
    Save(match);
    const auto index = AppDataPath(SaveFiles::metaDataFilePath);
    std::filesystem::remove(index);
    std::filesystem::create_directory(index);
    Files::WriteAtomically(index / "blocker", "a folder in the way");

    const auto status = std::make_shared<DeleteStatus>();
    EXPECT_FALSE(RunToEnd(Saves()->DeleteSaveGame(match, false, status)));
    EXPECT_FALSE(status->deleted);
    EXPECT_THROW(Saves()->ClearSaves(), std::exception);
    Logged::TakeAll();
}

TEST_F(SavedGamesTest, TheAppGoesOnWhenTheFolderCannotBeWritten) {
    std::filesystem::remove_all(AppDataPath("savedgames"));
    Files::WriteAtomically(AppDataPath("savedgames"), "a file in the way");
    Relaunch();
    EXPECT_EQ(Logged::Take("Exception: "), 1);
    Save(newMatch());
}

TEST_F(SavedGamesTest, AStartRecordKeepsItsSeedAndDeviceToItself) {
    MatchInitData start(core::GameID::New());
    start.AddPlayer(PlayerMatchInitData("Ann"));
    start.AddPlayer(PlayerMatchInitData(2));
    start.deviceUniqueIdentifier = "device";

    EXPECT_THAT(net::JSON::ToJSON(start), Not(AnyOf(HasSubstr("Seed"), HasSubstr("device"))));
    EXPECT_THAT(start.Clone().GetAIAccountIDs(), ElementsAre(start.players[1].accountID));
    EXPECT_EQ(start.Clone().ToString(), "[MatchInitData  players:2 resuming:False]");
}

}  // namespace
}  // namespace kvr::app
