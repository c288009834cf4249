#pragma once

#include "data/updates/managed_data_component.h"

namespace kvr::ui {

/// A dialog's state as others see it. Each change is announced to the update manager.
class DialogRendererViewModel : public data::ManagedDataComponent {
public:
    bool IsShowing() const { return isShowing; }
    void SetIsShowing(bool value) { set(isShowing, value); }
    bool IsCollapsed() const { return isCollapsed; }
    void SetIsCollapsed(bool value) { set(isCollapsed, value); }

    data::DataComponentPtr Clone() const override { return std::make_shared<DialogRendererViewModel>(*this); }

private:
    void set(bool& flag, bool value) {
        if (std::exchange(flag, value) != value) MarkDirty();
    }

    bool isShowing = false;
    bool isCollapsed = false;
};

}  // namespace kvr::ui
