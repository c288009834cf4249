/*
 * Launches the app with the online types and a test's trusted authority, and builds a chat view
 * from fixture files.
 */
#include "support/online/online_test.h"

#include "engine/files/files.h"
#include "online/platform/online_tls.h"
#include "online/register_types.h"
#include "support/source_folder.h"

namespace kvr::testing {

// The types and the TLS options are set before Launch, so that whatever runs during it already
// finds them.
void OnlineTest::LaunchOnline(const std::string& config, engine::TlsOptions trusted) {
    online::RegisterTypes();
    online::OnlineTls::SetOptions(std::move(trusted));
    Launch("AnalyticsEnabled = False\n" + config);
}

engine::Ref<online::ChatView> OnlineTest::BuildChatView() {
    const auto fixture = SourceFolder() / "tests/support/online";
    WriteAsset("animators/chat_panel.json", engine::Files::ReadAll(fixture / "chat_panel_animator.json"));
    return Build(engine::Files::ReadAll(fixture / "chat_view.json"))->GetComponent<online::ChatView>();
}

}  // namespace kvr::testing
