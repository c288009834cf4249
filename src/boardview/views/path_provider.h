#pragma once

#include "engine/scene/component.h"

namespace kvr::boardview {

class MoveContext;
class ViewManager;

/// Chooses the path template and the stagger of a move. Containers hold one each,
/// and the `ViewManager` holds the global one, the last fallback of path look-up.
class PathProvider : public engine::Component {
public:
    static void Describe(engine::Type<PathProvider>& type);

    /// Once, before the first use.
    virtual void Init() = 0;
    /// Sets the context's path template and stagger.
    virtual void AddPathToContext(MoveContext& context) = 0;

    /// The view manager whose global provider is asked last; a view manager tells its own provider as it is created.
    engine::Ref<ViewManager> vm;
};

}  // namespace kvr::boardview
