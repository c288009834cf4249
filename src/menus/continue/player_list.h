#pragma once

#include <string>
#include <vector>

#include "engine/canvas/graphics/rich_label.h"
#include "engine/scene/component.h"

namespace kvr::menus {

/// One name of a player list; the name may carry style tags.
struct PlayerListData {
    std::string playerName;
    bool showDivider = false;
    bool isTurn = false;
};

/// One name of a `PlayerListRenderer`.
class PlayerListRendererView : public engine::Component {
public:
    static void Describe(engine::Type<PlayerListRendererView>& type);

    virtual void Init(const PlayerListData& data);

    engine::Ref<engine::RichLabel> label;
    engine::Ref<engine::SceneObject> divider;
};

/// A row of player names, rebuilt from a list on each `Init`.
class PlayerListRenderer : public engine::Component {
public:
    static void Describe(engine::Type<PlayerListRenderer>& type);

    void Init(const std::vector<PlayerListData>& players);

    const std::vector<engine::Ref<PlayerListRendererView>>& Renderers() const { return renderers; }

    engine::Ref<PlayerListRendererView> listItemTemplate;
    engine::Ref<engine::Transform> container;

private:
    // The views of the last list: destroyed ones stay among the children until the frame ends.
    std::vector<engine::Ref<PlayerListRendererView>> renderers;
};

}  // namespace kvr::menus
