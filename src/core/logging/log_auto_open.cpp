#include "core/logging/log_auto_open.h"

#include "core/scene/component_lookup.h"
#include "engine/animation/animator.h"
#include "engine/device/application.h"

namespace kvr::core {

using namespace engine;

void LogAutoOpen::Describe(Type<LogAutoOpen>& type) {
    type.Base<Component>().Field("openParam", &LogAutoOpen::openParam).Field("dispatcher", &LogAutoOpen::dispatcher);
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
    // Throwing for a missing animator would log an exception, which would come back here in every frame.
    if (const auto animator = GetComponent<Animator>()) animator->SetBool(openParam, true);
}

bool LogAutoOpen::shouldOpen() const {
    return !Application::IsEditor() && (!openControl || openControl->ShouldOpen());
}

}  // namespace kvr::core
