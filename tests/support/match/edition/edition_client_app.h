#pragma once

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
    /// Registers everything before the first frame, then launches against the game service at that address.
    void LaunchClient(const std::string& gameURL, engine::TlsOptions trusted, const std::string& token);
    /// The client lets go of its connection; a subclass calls it before its servers go, or the client would hear a
    /// broken link.
    void ReleaseMatch();

    engine::Ref<EditionMatchModel> model;
    engine::Ref<EditionMatchProvider> provider;
};

}  // namespace kvr::testing
