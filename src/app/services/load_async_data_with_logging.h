#pragma once

#include "commands/blocks/load_async_data.h"

namespace kvr::app {

/// Waits as `LoadAsyncData` does, and logs now and then which sources are still missing.
class LoadAsyncDataWithLogging final : public commands::Command {
public:
    /// An interval of 0 seconds logs nothing.
    LoadAsyncDataWithLogging(float logInterval, const commands::LoadAsyncData::Sources& sources)
        : logInterval(logInterval), load(std::make_shared<commands::LoadAsyncData>(sources)) {}

    int Total() const { return load->Total(); }
    int Remaining() const { return load->Remaining(); }

private:
    engine::Routine execute() override;
    void logPending() const;

    float logInterval;
    std::shared_ptr<commands::LoadAsyncData> load;
};

}  // namespace kvr::app
