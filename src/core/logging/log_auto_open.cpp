#include "core/logging/log_auto_open.h"

#include "core/scene/component_lookup.h"
#include "engine/animation/animator.h"
#include "engine/device/application.h"
#include "engine/device/development_console.h"

namespace kvr::core {

using namespace engine;

void LogAutoOpen::Describe(Type<LogAutoOpen>& type) {
    type.Base<Component>()
        .Field("autoSuppressDevelopmentBuildConsole", &LogAutoOpen::autoSuppressDevelopmentBuildConsole)
        .Field("openParam", &LogAutoOpen::openParam)
        .Field("dispatcher", &LogAutoOpen::dispatcher);
}

void LogAutoOpen::OnEnable() {
    if (!dispatcher) dispatcher = SceneObjectUtil::GetComponentOnAncestorOrThrow<LogDispatcher>(this);
    dispatcher->logMessageReceived.Add(this, &LogAutoOpen::HandleLog);
    openControl = GetComponent<IDebugLogOpenControl>();
}

void LogAutoOpen::OnDisable() {
    if (dispatcher) dispatcher->logMessageReceived.Remove(this, &LogAutoOpen::HandleLog);
}

void LogAutoOpen::HandleLog(const LogEntry& entry) {
    if (entry.type == LogType::Log || entry.type == LogType::Warning || !shouldOpen()) return;
    // Throwing for a missing animator would log an exception, which would come back here in every frame. The engine's
    // console then stays, as the only place where the error shows.
    const auto animator = GetComponent<Animator>();
    if (!animator) return;
    animator->SetBool(openParam, true);
    if (autoSuppressDevelopmentBuildConsole) DevelopmentConsole::SetVisible(false);
}

bool LogAutoOpen::shouldOpen() const {
    return !Application::IsEditor() && (!openControl || openControl->ShouldOpen());
}

}  // namespace kvr::core
