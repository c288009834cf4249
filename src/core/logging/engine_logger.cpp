/*
 * Passes each entry to the engine's log function that fits its type, and keeps no state, so one
 * constant instance serves all callers.
 */
#include "core/logging/engine_logger.h"

namespace kvr::core {

using engine::LogType;

const EngineLogger& EngineLogger::Instance() {
    static const EngineLogger instance;
    return instance;
}

void EngineLogger::Log(LogType type, const std::string& text) const {
    switch (type) {
        case LogType::Error:
            return engine::Log::Error(text);
        case LogType::Assert:
            return;
        case LogType::Warning:
            return engine::Log::Warning(text);
        case LogType::Log:
            return engine::Log::Info(text);
        case LogType::Exception:
            // The engine takes an exception here, not a text, so the text is wrapped in one.
            return engine::Log::Exception(std::make_exception_ptr(engine::Exception(text)));
    }
    // Reached only by a value outside the cases above.
    throw engine::ArgumentException(ToText(type));
}

}  // namespace kvr::core
