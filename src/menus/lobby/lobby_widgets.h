#pragma once

#include "engine/scene/component.h"

namespace kvr::menus {

/// A menu button that leads through the sign-in form to the live lobby.
class GotoLobby : public engine::Component {
public:
    static void Describe(engine::Type<GotoLobby>& type);

    void OnClick();
};

/// Marks a button while a saved game of its kind exists; what counts as one is a subclass's.
class ButtonSaveIcon : public engine::Component {
public:
    static void Describe(engine::Type<ButtonSaveIcon>& type);

    void OnEnable() override;
    virtual bool hasSavedGame() = 0;

    engine::Ref<engine::SceneObject> icon;
};

}  // namespace kvr::menus
