#pragma once

#include <functional>
#include <string>

#include "engine/network/tls/tls_options.h"
#include "support/match/edition/edition_client.h"
#include "support/online/online_test.h"

namespace kvr::testing {

/// The product's client of the fixture edition without views, on the app shell: the online and match libraries, the
/// edition's client types, its match scene with a command queue, a selection, the edition's consumer and an entities
/// provider, the person signed in by a token, and the model, message queue, command parser and match provider kept
/// across scenes.
class EditionClientApp : public OnlineTest {
public:
    /// Registers everything before the first frame, then launches against the game service at that address. A board
    /// registers its own types in `board`, before the command table is built, and brings its own match scene; without
    /// one the match scene is the plain one.
    void LaunchClient(const std::string& gameURL, engine::TlsOptions trusted, const std::string& token,
                      const std::function<void()>& board = {});
    /// The client lets go of its connection; a subclass calls it before its servers go, or the client would hear a
    /// broken link.
    void ReleaseMatch();
    /// Steps as `StepUntil` does, but waits out a reconnect, and a ping until its pong comes, in frames that take no
    /// engine time: the engine's clock runs far ahead of the loopback's, and a reconnect's window, or the silence after
    /// which the match reconnects, would run out before the server answers.
    [[nodiscard]] bool PlayUntil(engine::FunctionRef<bool()> condition, float seconds);

    engine::Ref<EditionMatchModel> model;
    engine::Ref<EditionMatchProvider> provider;
};

}  // namespace kvr::testing
