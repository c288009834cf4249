#pragma once

#include <deque>
#include <map>

#include "data/providers/data_provider.h"
#include "match/pipeline/tempra.h"
#include "net/session/session_provider.h"

namespace kvr::match {

/// The game messages of every match, each match's in arrival order (kvr.core.match.tempra.GameMessageQueue). Which
/// component reads them is an edition's choice.
class GameMessageQueue final : public data::DataProvider {
public:
    static void Describe(engine::Type<GameMessageQueue>& type);
    /// Throws when the scene has none.
    static engine::Ref<GameMessageQueue> Find() { return Get<GameMessageQueue>(); }

    /// A message that names no match belongs to none, and is not kept.
    void Enqueue(const GameMessagePtr& message);
    /// None when nothing of that match waits.
    GameMessagePtr Dequeue(const core::GameID& game);
    int GetCount(const core::GameID& game) const;

    void OnCreate() override { setInitialized(true); }

private:
    std::map<core::GameID, std::deque<GameMessagePtr>> queues;
};

/// Copies every game message that the session provider hears into the scene's `GameMessageQueue`
/// (kvr.core.match.tempra.GameMessageListener).
class GameMessageListener final : public engine::Component {
public:
    static void Describe(engine::Type<GameMessageListener>& type);

    void OnStart() override;
    void OnDestroy() override;

private:
    void onMessage(core::KVREvent& message);

    engine::Ref<GameMessageQueue> queue;
    engine::Ref<net::SessionProvider> sessionProvider;
};

}  // namespace kvr::match
