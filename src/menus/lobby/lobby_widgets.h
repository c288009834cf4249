#pragma once

#include "engine/scene/component.h"
#include "online/matchmaking/play_queue.h"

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

/// Shows the way into a matchmaking queue while the player is not in it, and the way out while they are.
class QueueButtons : public engine::Component {
public:
    static void Describe(engine::Type<QueueButtons>& type);

    void OnFrame() override;

    online::QueueName queue = online::QueueName::TambleOneVsOne;
    engine::Ref<engine::SceneObject> join;
    engine::Ref<engine::SceneObject> leave;
};

}  // namespace kvr::menus
