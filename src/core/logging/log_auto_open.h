#pragma once

#include "core/logging/log_dispatcher.h"

namespace kvr::core {

/// On the object of a `LogAutoOpen`: says whether that may open the log now.
class IDebugLogOpenControl {
public:
    virtual ~IDebugLogOpenControl() = default;

    virtual bool ShouldOpen() const = 0;
};

/// Opens the debug log view, through the animator on its object, when an error, assert or exception is logged.
class LogAutoOpen : public engine::Component {
public:
    static void Describe(engine::Type<LogAutoOpen>& type);

    void HandleLog(const engine::LogEntry& entry);

    void OnEnable() override;
    void OnDisable() override;

    /// Whether opening the view also hides the engine's own console of a development build.
    bool autoSuppressDevelopmentBuildConsole = true;
    /// The animator's flag that opens the view.
    std::string openParam = "Open";
    /// When not set, the nearest on this object or above, which must exist.
    engine::Ref<LogDispatcher> dispatcher;

protected:
    virtual bool shouldOpen() const;

private:
    engine::Ref<IDebugLogOpenControl> openControl;
};

}  // namespace kvr::core
