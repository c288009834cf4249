#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "commands/base/command.h"
#include "core/logging/engine_logger.h"
#include "engine/scene/component.h"

namespace kvr::match {

/// A result shown to the player before the server confirms it.
class IPrediction {
public:
    virtual ~IPrediction() = default;

    /// Its own presentation has ended.
    virtual bool Completed() const = 0;
    /// Undoes the prediction; none when there is nothing to undo.
    virtual commands::CommandPtr GetRewindCommand() = 0;
};

/// Collects the predictions made for the current choice, and takes them back in one command
/// (kvr.core.match.prediction.PrescienceAuthority). Offers clear it as they begin and end.
class PrescienceAuthority final : public engine::Component {
public:
    static void Describe(engine::Type<PrescienceAuthority>& type);

    /// Ends in the first step in which its prediction has completed.
    class UntilPredictionCompleted final : public commands::Command {
    public:
        static std::shared_ptr<UntilPredictionCompleted> Create(std::shared_ptr<IPrediction> prediction);
        explicit UntilPredictionCompleted(std::shared_ptr<IPrediction> prediction)
            : prediction(std::move(prediction)) {}

    private:
        engine::Routine execute() override;

        std::shared_ptr<IPrediction> prediction;
    };

    void Add(std::shared_ptr<IPrediction> prediction);
    void Clear() { predictions.clear(); }
    /// Lets every prediction complete, all at once, then runs their rewinds one after another, the newest first.
    /// None when there is no prediction. The collection is empty afterwards.
    commands::CommandPtr GetRewindCommandAndClear();

    bool Logging = false;

protected:
    /// Only while `Logging`.
    void log(engine::LogType level, std::string_view format, const auto&... arguments) const {
        if (Logging) core::EngineLogger::Instance().Log(level, format, arguments...);
    }

private:
    std::vector<std::shared_ptr<IPrediction>> predictions;
};

}  // namespace kvr::match
