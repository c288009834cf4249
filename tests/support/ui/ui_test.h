#pragma once

#include "support/content/content_test.h"
#include "support/engine/input_driver.h"

namespace kvr::testing {

/// A scene as the user interface expects it: the command runners, an update manager and the app's event system.
class UiTest : public ContentTest {
public:
    static constexpr std::uint32_t Tablet = 1;
    static constexpr std::uint32_t Phone = 2;

    UiTest();

    /// The default platform is always `Tablet`.
    static void RunOn(std::uint32_t platform);

    /// An overlay canvas of one unit to a pixel, whose children are given as a JSON list.
    engine::Ref<engine::SceneObject> BuildCanvas(std::string_view children);

    /// The component on the active object at a path.
    template <class T>
    static engine::Ref<T> At(std::string_view path) {
        return ObjectAt(path).GetComponent<T>();
    }
    static engine::SceneObject& ObjectAt(std::string_view path);
    /// The screen point in the middle of that object.
    static engine::Vector2 CentreOf(std::string_view path);

    InputDriver user{*this};
};

}  // namespace kvr::testing
