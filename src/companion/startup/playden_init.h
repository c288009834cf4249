#pragma once

#include "app/startup/game_init.h"
#include "ui/platform/platform_instantiators.h"

namespace kvr::companion {

/// The start-up of the shipped app, which leads to the companion behind a splash screen.
class PlaydenInit final : public app::GameInit {
public:
    static void Describe(engine::Type<PlaydenInit>& type) { type.Base<GameInit>(); }

    /// Shows the scene's landing dialog and waits for it to be shown; throws when the scene has none. The start-up
    /// leads to the companion instead, so nothing runs it.
    static engine::Routine showLandingMenu();

private:
    int getPreferredTargetFrameRate() const override;
    void initClientVersion() override;
    void initDeepLinking() override;
    void initAttributes() override;
    void configureSharedPrefs() override;
    void initAppirater() override { tryShowAppirater(); }
    engine::Routine firstSceneCommand() override;

    void Instance_LinkActivated(const std::string& link);
    static void tryShowAppirater();
    static void initPlatformScenes();
    static engine::Routine continueToMenus();
};

/// A frame after it starts, has each instantiator make the template of the device's class.
class PlaydenModalInitializer final : public engine::Component {
public:
    static void Describe(engine::Type<PlaydenModalInitializer>& type);

    void OnStart() override { StartRoutine(instantiateNextFrame()); }

    std::vector<engine::Ref<ui::PlatformDependentTransformInstantiator>> instantiators;

private:
    engine::Routine instantiateNextFrame();
};

}  // namespace kvr::companion
