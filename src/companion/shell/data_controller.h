#pragma once

#include <optional>
#include <string>

#include "engine/scene/component.h"

namespace kvr::companion {

/// Keeps a companion's game in progress in one file, which it reads once.
class DataController : public engine::Component {
public:
    static void Describe(engine::Type<DataController>& type);

    /// Replaces the file atomically, in a folder that it creates when missing, and says whether it did. A failure is
    /// logged, and the game goes on.
    bool PersistGameInProgress();
    /// Forgets the record too.
    void DeleteGameInProgressFromDisk();
    bool GameProgessExistsOnDisk() const;
    void PrepareResumeGameInProgress();

    void OnStart() override { ensureLoaded(); }

protected:
    virtual std::string modelPath() const = 0;
    virtual void prepareResumeGameInProgress() = 0;
    virtual std::string modelToJson() = 0;
    /// Without a text there is no record. It throws for a text that it cannot use, and is then called without one.
    virtual void jsonToModel(const std::optional<std::string>& text) = 0;

    /// Reads the file unless that has been done; for whoever asks before this component has started.
    void ensureLoaded();

private:
    bool loaded = false;
};

}  // namespace kvr::companion
