#pragma once

#include <string>
#include <vector>

#include "engine/controls/toggle.h"

namespace kvr::engine {

/// The open list of a drop-down, in front of everything on its canvas. Its object holds one toggle with a label, which
/// is repeated downwards within its parent. The list shrinks to fit few options; for many, that parent is the content
/// of a scroll view.
class DropdownList final : public Component {
public:
    /// Activates the object, and selects the row of the current option.
    void Open(const std::vector<std::string>& options, int current);

    Event<int> chosen;
    /// By the cancel button, or by a click beside the list.
    Event<> dismissed;

private:
    void addRows(const std::vector<std::string>& options, int current);
    void linkRows();
    void fitToRows();
    void keepOnCanvas();
    void addBackdrop();

    std::vector<Ref<Toggle>> rows;
};

}  // namespace kvr::engine
