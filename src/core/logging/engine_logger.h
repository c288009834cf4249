#pragma once

#include <string>

#include "core/text/format.h"
#include "engine/base/log.h"

namespace kvr::core {

/// A logger by the engine's log types, apart from the `Debug` facade.
class ILogger {
public:
    virtual ~ILogger() = default;

    virtual void Log(engine::LogType type, const std::string& text) const = 0;
    void Log(engine::LogType type, std::string_view format, const auto& first, const auto&... rest) const {
        Log(type, Format(format, first, rest...));
    }
};

/// Writes into the engine's log, but drops asserts.
class EngineLogger final : public ILogger {
public:
    static const EngineLogger& Instance();

    using ILogger::Log;
    void Log(engine::LogType type, const std::string& text) const override;
};

}  // namespace kvr::core
