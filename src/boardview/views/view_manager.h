#pragma once

#include <memory>
#include <unordered_map>

#include "boardview/views/entity_view.h"
#include "boardview/views/path_provider.h"
#include "core/ids/id_kinds.h"

namespace kvr::boardview {

class MoveContext;
class UnitView;

/// The layers on which the `ViewManager` registers entity views.
namespace ViewLayers {
inline constexpr int Default = 0;
inline constexpr int Container = 1;
inline constexpr int Playmat = 2;
inline constexpr int UI = 3;
inline constexpr int Gryt = 4;
}  // namespace ViewLayers

/// Something that carries pieces across the board for a while, such as a move and its paths.
class IBoardMotion {
public:
    virtual ~IBoardMotion() = default;

    virtual bool InMotion() const = 0;
};

/// The scene's registry of entity views by entity id and view layer; every container registered on `Default` is also
/// on `Container` (wux.src.views.ViewManager). An edition supplies the subclass, whose `init` runs as it is created.
class ViewManager : public engine::Component {
public:
    using LayerMap = std::unordered_map<core::EntityID, engine::Ref<EntityView>>;

    static void Describe(engine::Type<ViewManager>& type);

    /// Initializes the path group, then runs `init`.
    void OnCreate() override;

    LayerMap& LayerFor(int layer);
    /// Throws `InvalidOperationException` when the layer holds a view for that entity already.
    void AddView(EntityView& view, int layer);
    /// Only an entry that still holds the view goes; one that already holds a newer view stays.
    void RemoveView(EntityView& view);
    void RemoveView(const core::EntityID& id, int layer);
    /// Throws `KeyNotFoundException` when none is registered.
    engine::Ref<EntityView> ViewFor(const core::EntityID& id, int layer = ViewLayers::Default) const;
    bool HasViewFor(const core::EntityID& id, int layer = ViewLayers::Default) const;
    /// Looks among the containers, whatever the layer.
    bool HasContainerViewFor(const core::EntityID& id, int layer = ViewLayers::Default) const;

    /// Resets every registered container, empties every layer, then raises `OnStateUninitialize`.
    virtual void Clear();
    /// Binds every active view of the scene to the mirror, then raises `OnStateInitialize`.
    void OnDeserialize();
    /// The same, five views to a frame.
    engine::Routine DeserializeOverTime();

    /// Lets the global path group choose the context's path.
    void AddPathToContext(MoveContext& context);
    /// Files a motion as it starts, held weakly until it has come to rest.
    static void TrackMotion(std::weak_ptr<IBoardMotion> motion);
    /// No move that has started is unfinished, and none of their paths is still under way: no motion filed is in
    /// motion.
    static bool IsStill();

    engine::Ref<UnitView> defaultUnit;
    /// The last fallback of path look-up.
    engine::Ref<PathProvider> pathGroup;
    engine::Event<> OnStateInitialize;
    engine::Event<> OnStateUninitialize;

protected:
    virtual void init() = 0;

private:
    std::unordered_map<int, LayerMap> viewLayersMap;
    LayerMap* containerViewsMap = nullptr;
};

}  // namespace kvr::boardview
