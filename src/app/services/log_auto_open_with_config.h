#pragma once

#include "app/preferences/prefs.h"
#include "core/logging/log_auto_open.h"

namespace kvr::app {

/// Lets the log view open by itself only where the configuration has switched `DisableBugManager` off.
class LogAutoOpenWithConfig final : public core::LogAutoOpen {
protected:
    bool shouldOpen() const override { return !Prefs::Get().DisableBugManager.Get(); }
};

}  // namespace kvr::app
