#pragma once

#include "boardview/views/view_manager.h"

namespace kvr::testing {

/// The view manager that an edition supplies; the test scene's board needs nothing of its own set-up.
class PlaymatViewManager final : public boardview::ViewManager {
public:
    static void Describe(engine::Type<PlaymatViewManager>& type);

protected:
    void init() override {}
};

/// Registers the stand-ins for an edition's classes, so that the test scene can name them.
void RegisterPlaymatStandIns();

}  // namespace kvr::testing
