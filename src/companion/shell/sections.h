#pragma once

#include <string>

#include "engine/scene/component.h"

namespace kvr::companion {

class DataController;
class ScreenController;

/// One companion of the platform, which lives in a scene of its own.
class CompanionsSection : public engine::Component {
public:
    static void Describe(engine::Type<CompanionsSection>& type);

    virtual std::string SceneName() const = 0;
    /// Started once the screen is up.
    virtual engine::Routine Init() { co_return; }

    engine::Ref<DataController> data;
    engine::Ref<ScreenController> screen;
};

class NectraCompanionsSection : public CompanionsSection {
public:
    std::string SceneName() const override { return "Nectra"; }
};

/// Changes from one companion to another.
class CompanionsManager : public engine::Component {
public:
    static void Describe(engine::Type<CompanionsManager>& type);

    /// The first manager of the scene.
    static engine::Ref<CompanionsManager> Instance();

    void ChangeSection(engine::Ref<CompanionsSection> section);

    void OnCreate() override;

    engine::Ref<CompanionsSection> ActiveSection;
};

/// Reopens the scene that the device preference "gameInProgress" names, if any, after showing a notice.
class ResumeGameInProgress : public engine::Component {
public:
    static void Describe(engine::Type<ResumeGameInProgress>& type);

    void OnStart() override { StartRoutine(reopen()); }

    engine::Ref<engine::SceneObject> resumeUI;

private:
    engine::Routine reopen();
};

}  // namespace kvr::companion
