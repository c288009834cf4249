#pragma once

#include "engine/controls/scroll_view.h"

namespace kvr::ui {

/// Shows each bar of the scroll view on its object only while the content is larger than that object.
class ScrollbarAutoHider : public engine::Component {
public:
    void OnCreate() override;
    void OnFrame() override;

private:
    void showBars(bool horizontal, bool vertical) const;

    engine::Ref<engine::ScrollView> scroll;
};

}  // namespace kvr::ui
