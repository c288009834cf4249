#pragma once

#include <memory>
#include <string>

#include "engine/routines/routine.h"
#include "engine/scene/component.h"

namespace kvr::commands {
class CommandExecutor;
}

namespace kvr::content {
class ArchetypeDB;
}

namespace kvr::app {

/// Brings the app up from the scene "Main": prepares the process, loads the texts, wires the services and hands over
/// to the first scene. A product derives from it and fills the hooks. It belongs on the object that is kept.
class GameInit : public engine::Component {
public:
    static void Describe(engine::Type<GameInit>& type);

    /// Whether the command line has the option "batchmode", with one dash or two; a command line that does not parse
    /// has none.
    static bool isBatchMode();

    void OnStart() override;

    /// The framework's own way to the first screen: the scene "Menus" and its main menu, then the greetings. A
    /// product's `firstSceneCommand` may lead elsewhere; a scene opened on its own may still take this one.
    engine::Routine BaseFirstSceneCommand();

    /// Set at the end of `BaseFirstSceneCommand`; an override need not set it.
    bool initialized = false;
    /// The client code that servers are told.
    std::string client;
    /// Without it, the app always starts in English.
    bool fallbackToSystemLanguage = true;

protected:
    // Before the texts are loaded.
    virtual int getPreferredTargetFrameRate() const;
    virtual void initClientVersion() {}
    virtual void initDeepLinking() {}

    // Once they are.
    virtual void initAttributes() {}
    virtual void configureSharedPrefs() {}
    /// Runs beside the rest of the start-up.
    virtual engine::Routine initPlatformSocial();
    /// Leads to the first screen: here the main menu.
    virtual engine::Routine firstSceneCommand();

    // For a product's own use; the start-up calls none of them.
    /// The product's archetypes; the framework has none.
    virtual std::shared_ptr<content::ArchetypeDB> getArchetypes() const { return nullptr; }
    /// Here it takes one frame and does nothing.
    virtual engine::Routine start();
    virtual void initAppirater() {}
    virtual int getSteamAppID() const { return 0; }

    engine::Ref<commands::CommandExecutor> executor;

private:
    engine::Routine startUp();
    void prepareProcess();
    void addServices();
    void loadFirstScene();
    engine::Routine setAsInitialized();
};

}  // namespace kvr::app
