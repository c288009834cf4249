#pragma once

#include <string>

#include "engine/network/tls/tls_options.h"
#include "support/app/app_test.h"

namespace kvr::testing {

/// The app shell as far as "Menus", with the online library's types, trusting a test authority's servers.
class OnlineTest : public AppTest {
public:
    /// `config` follows the default lines of "game.cfg".
    void LaunchOnline(const std::string& config, engine::TlsOptions trusted);
};

}  // namespace kvr::testing
