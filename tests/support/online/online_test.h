#pragma once

#include <string>

#include "engine/network/tls/tls_options.h"
#include "online/lobby/chat_view.h"
#include "support/app/app_test.h"

namespace kvr::testing {

/// The app shell as far as "Menus", with the online library's types, trusting a test authority's servers.
class OnlineTest : public AppTest {
public:
    /// `config` follows the default lines of "game.cfg".
    void LaunchOnline(const std::string& config, engine::TlsOptions trusted);
    /// A chat panel from this folder's fixture: lines, scroll bar, input, send button, and an animator with the flags
    /// "Visible" and "Notify".
    engine::Ref<online::ChatView> BuildChatView();
};

}  // namespace kvr::testing
