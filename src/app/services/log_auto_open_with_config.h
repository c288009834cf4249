#pragma once

#include "app/preferences/prefs.h"
#include "core/logging/log_auto_open.h"

namespace kvr::app {

/// Lets the log view open by itself only where the configuration has switched `DisableBugManager` off. The setting
/// is taken once, as the view starts; a later change is not followed.
class LogAutoOpenWithConfig final : public core::LogAutoOpen {
public:
    void OnStart() override { disabled = Prefs::Get().DisableBugManager.Get(); }

protected:
    bool shouldOpen() const override { return !disabled; }

private:
    /// Until the view starts, the setting's default: shut.
    bool disabled = true;
};

}  // namespace kvr::app
