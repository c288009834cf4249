#pragma once

#include <functional>

#include "app/saves/save_data.h"
#include "app/saves/save_meta_data.h"
#include "engine/routines/routine.h"
#include "engine/scene/component.h"
#include "net/records/match_type.h"

namespace kvr::app {

struct DeleteStatus {
    bool deleted = false;
};

/// Keeps the matches that are played on this device: one file for each, and an index of them.
/// Only `SaveGame`, `DeleteSaveGame` and `ClearSaves` write the index; other changes to it wait for one of those.
class SaveMetaDataProvider final : public engine::Component {
public:
    static void Describe(engine::Type<SaveMetaDataProvider>& type);

    /// Loads the index, or makes a new one in place of one that is missing or damaged.
    void Init();

    const GameMetaData& GameData() const { return gameData; }
    void SetData(GameMetaData data) { gameData = std::move(data); }
    void Clear() { gameData.MatchData.clear(); }
    /// Adds the entry, or replaces that of the same match.
    void UpdateData(const SaveMetaData& entry) { gameData.MatchData.insert_or_assign(entry.gameID, entry); }
    void RemoveMetaData(core::GameID id) { gameData.MatchData.erase(id); }

    std::vector<SaveMetaData> GetGames() const;
    std::optional<SaveMetaData> GetSaveForGame(const core::GameID& id) const;
    /// The empty GUID for a seat that has none.
    core::Guid GetOfflineGuid(int seat) const;
    // Each of these answers the first entry that fits.
    std::optional<SaveMetaData> GetMetaDataForScenarioKey(const std::string& key) const;
    std::optional<SaveMetaData> GetMetaDataForScenarioKeyAndMatchType(const std::string& key,
                                                                      const std::string& type) const;
    std::optional<SaveMetaData> GetFirstMatchOfType(net::MatchType type) const;
    bool HasGameContainingScenarioKey(const std::string& key) const;
    bool HasGameContainingScenarioKey(const std::string& key, std::string& saveFileName) const;

    /// A match that is missing or damaged loses its entry. One that is read under its legacy name or from the legacy
    /// folder loses its file, so the caller saves it again.
    std::optional<SaveData> LoadDataFromMeta(const SaveMetaData& entry, bool legacyFileName = false);
    std::optional<SaveData> GetFirstGame();
    std::optional<SaveData> GetGameContainingScenarioKey(const std::string& key);

    /// Writes the match and then the index, off the main thread. Of the requests that come meanwhile the newest is
    /// written next, by the routine that is already at work. A write that fails is dropped without a word.
    engine::Routine SaveGame(std::shared_ptr<const SaveData> saveData, net::TextMap options);
    /// Both pointers may be null.
    engine::Routine DeleteSaveGame(std::shared_ptr<const SaveData> saveData, bool legacy = false,
                                   std::shared_ptr<DeleteStatus> status = nullptr);
    /// Throws, and keeps the entry, when the match's file is there but cannot be deleted.
    void DeleteSave(const SaveMetaData& entry);
    /// Deletes every file of the folder, also those that are no saved match. Throws at the first file that cannot be
    /// deleted, and when the index cannot be written.
    void ClearSaves();

    /// Whether each player's `lastState` is written too.
    bool saveLocalFile = false;

private:
    struct IndexWrites;

    std::optional<SaveMetaData> firstEntry(engine::FunctionRef<bool(const SaveMetaData&)> fits) const;
    engine::Routine saveNewest();
    /// The writing of the index as it is now, for any thread. It does nothing once a newer one has run.
    std::function<void()> prepareIndexWrite();
    void writeIndexNow();

    GameMetaData gameData;
    std::shared_ptr<IndexWrites> indexWrites;
    std::shared_ptr<const SaveData> dataToSave;
    net::TextMap optionsToSave;
    /// How many saves were asked for, and which of them the last write took.
    std::uint32_t version = 0;
    std::uint32_t writtenVersion = 0;
    bool saving = false;
};

}  // namespace kvr::app
