#pragma once

#include <string>
#include <vector>

#include "commands/base/command.h"
#include "data/models/model_ref.h"
#include "data/providers/async_data.h"

namespace kvr::commands {

/// Asks each source once to load, and ends in the first step in which all have reported that they are initialized.
/// A source that is destroyed meanwhile makes the step throw `MissingReference`.
class LoadAsyncData : public Command, public data::IHasProgress {
public:
    using Sources = std::vector<data::ModelRef<data::IAsyncData>>;

    /// A source that is given twice counts once.
    explicit LoadAsyncData(const Sources& sources);

    int Total() const { return total; }
    int Remaining() const { return static_cast<int>(uninitializedDatas.size()); }
    const Sources& PendingData() const { return uninitializedDatas; }
    float GetPercent() const override;
    std::string ToString() const override;

protected:
    engine::Routine execute() override;

private:
    void dropInitialized();

    Sources uninitializedDatas;
    int total = 0;
};

}  // namespace kvr::commands
