#pragma once

#include <optional>
#include <string>

#include "app/expansion/obb.h"
#include "engine/routines/routine.h"
#include "engine/scene/component.h"

namespace kvr::app {

/// What an edition with an expansion file supplies, on the object of its `ObbBehaviour`.
class IObbConfiguration {
public:
    virtual ~IObbConfiguration() = default;

    /// Ends in a slash.
    virtual std::string ObbAssetUrl() const = 0;
    /// Such as "1.0.3.81"; the last number names the file.
    virtual std::string ClientVersion() const = 0;
    virtual std::string AndroidStartupScene() const = 0;
    virtual std::string NonAndroidStartupScene() const = 0;
    /// Whether a complete, verified file was installed. The edition keeps it from launch to launch.
    virtual bool ObbDownloaded() const = 0;
    virtual void SetObbDownloaded(bool downloaded) = 0;
};

class ObbConfiguration : public engine::Component, public IObbConfiguration {};

/// The first scene of a build whose data is in an expansion file: it goes on to the start-up scene once that file is
/// installed.
class ObbBehaviour : public engine::Component {
public:
    void OnCreate() override;
    void OnStart() override { StartRoutine(ensureInstalled()); }
    void OnApplicationPause(bool paused) override;

protected:
    /// Runs before anything else is done.
    virtual engine::Routine start() { co_return; }
    virtual void downloadObb(std::optional<ObbPaths> paths) = 0;
    virtual void obbDownloaded();

    /// None when the expansion folder stays out of reach; it waits while the storage permission is being asked for.
    engine::Task<std::optional<ObbPaths>> getObbPaths() const;
    /// Has the platform take up the new file, and ends when the app is resumed.
    engine::Routine remount();

    engine::Ref<IObbConfiguration> config;

private:
    engine::Routine ensureInstalled();

    bool waitForResume = false;
};

}  // namespace kvr::app
