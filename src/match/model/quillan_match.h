#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "app/saves/save_data.h"
#include "app/saves/save_meta_data_provider.h"
#include "core/ids/id_kinds.h"
#include "engine/input/key_code.h"
#include "engine/scene/component.h"
#include "net/records/game_session.h"
#include "net/session/session_provider.h"

namespace kvr::rules {
class Match;
}

namespace kvr::match {

class MatchModel;

/// The scene's match: the writer through which the match screen and the choices answer
/// it, and its saved-game record. This base hosts a match of the rules engine in this process and hands what that
/// match says to the session provider; an edition derives its own match component from it or from the online form.
class QuillanMatch : public engine::Component, public net::ISessionWriter {
public:
    static void Describe(engine::Type<QuillanMatch>& type);

    /// Hosts a rules-engine match. Throws when the scene lacks the session provider or the saved-games store.
    void Configure(std::shared_ptr<rules::Match> hosted, const std::optional<core::AccountID>& accountID);

    /// Hands the hosted match a fresh copy of the message, read back through the codec.
    void Write(net::Payload message) override;
    /// Carries a random "counter", so that two of them never look alike.
    void WriteSimpleMessage(const std::string& name) override;
    void Resign();

    /// Tells the server that the player leaves for now; the base has nobody to tell.
    virtual engine::Routine LeavePlaymatWithoutResigning();
    virtual void SaveGame();
    virtual void DeleteSaveGame();

    /// The game session has the property "LiveGame" = "true".
    bool IsLive() const;
    bool IsMultiplayer() const;
    const std::shared_ptr<rules::Match>& HostedMatch() const { return match; }

    void OnFrame() override;
    void OnDestroy() override;

    std::shared_ptr<app::SaveData> SaveData;
    bool Saved = false;
    std::vector<engine::KeyCode> saveHotkeys{engine::KeyCode::F5};
    std::shared_ptr<net::KVRGameSession> GameSession;

protected:
    /// True unless the match model knows an offline match: tutorial, solo or pass-and-play.
    virtual bool shouldNotSave() const;
    /// From the rules engine, on any thread: what is meant for the local player, or for everyone at one table.
    void messageDispatcher(const std::optional<core::AccountID>& accountID,
                           const std::shared_ptr<core::KVREvent>& message);
    void setSaveData(const app::SaveData& saveData);
    void updateSaveData(const app::SaveData& saveData, bool writeToDisk);
    void addListener(core::WeakDelegate listener) override;
    void removeListener(const core::WeakDelegate& listener) override;

    std::shared_ptr<rules::Match> match;
    std::optional<core::AccountID> localAccountID;
    engine::Ref<net::SessionProvider> session;
    engine::Ref<MatchModel> matchModel;
    engine::Ref<app::SaveMetaDataProvider> metaProvider;

    /// Found on first use when `Configure` has not run yet.
    net::SessionProvider& sessionProvider();

private:
    void deliver(const std::optional<core::AccountID>& accountID, const std::shared_ptr<core::KVREvent>& message);
};

}  // namespace kvr::match
