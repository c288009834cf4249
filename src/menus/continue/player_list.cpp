/*
 * Builds the rows of player names: the list copies a template into its container for each player,
 * and each copy writes the name it is given, style tags included.
 */
#include "menus/continue/player_list.h"

#include "engine/scene/instantiate.h"

namespace kvr::menus {

using namespace engine;

void PlayerListRendererView::Describe(Type<PlayerListRendererView>& type) {
    type.Base<Component>()
        .Named("wux.src.menus.PlayerListRendererView")
        .Field("label", &PlayerListRendererView::label)
        .Field("divider", &PlayerListRendererView::divider);
}

void PlayerListRendererView::Init(const PlayerListData& data) {
    if (label) label->SetText(data.playerName);
}

void PlayerListRenderer::Describe(Type<PlayerListRenderer>& type) {
    type.Base<Component>()
        .Named("wux.src.menus.PlayerListRenderer")
        .Field("listItemTemplate", &PlayerListRenderer::listItemTemplate)
        .Field("container", &PlayerListRenderer::container);
}

// Can be called again, as the rows of the previous call are destroyed first. That happens before
// the template and container are checked, so a list lacking either ends up empty.
void PlayerListRenderer::Init(const std::vector<PlayerListData>& players) {
    for (const auto& view : renderers) {
        if (view) Destroy(view->sceneObject());
    }
    renderers.clear();
    if (!listItemTemplate || !container) return;
    for (const PlayerListData& player : players) {
        const auto view = Instantiate(listItemTemplate, container);
        view->sceneObject().SetActive(true);
        renderers.push_back(view);
        view->Init(player);
    }
}

}  // namespace kvr::menus
