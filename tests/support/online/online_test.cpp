#include "support/online/online_test.h"

#include "online/online_tls.h"
#include "online/register_types.h"

namespace kvr::testing {

void OnlineTest::LaunchOnline(const std::string& config, engine::TlsOptions trusted) {
    online::RegisterTypes();
    online::OnlineTls::SetOptions(std::move(trusted));
    Launch("AnalyticsEnabled = False\n" + config);
}

}  // namespace kvr::testing
