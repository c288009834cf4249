#pragma once

#include <string>

#include "support/ui/ui_test.h"

namespace kvr::testing {

/// The scene of a match screen as an edition would author it, over the runners, update manager and event system of a
/// user-interface test. The test scene and its templates are the assets of this folder, which do not ship.
class PlaymatTest : public UiTest {
public:
    PlaymatTest();

    /// Loads a scene of this folder's assets beside what the test has built, and starts it.
    void LoadScene(const std::string& name = "PlaymatTest");
};

}  // namespace kvr::testing
