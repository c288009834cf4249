#pragma once

#include "engine/controls/selectable.h"

namespace kvr::ui {

/// While its control is selected, Tab moves the selection to a neighbour, and Shift+Tab to the opposite one.
class TabNavigation : public engine::Component {
public:
    using Control = engine::Ref<engine::Selectable>;

    static void Describe(engine::Type<TabNavigation>& type);

    /// Absent when there is none. Without an argument, they start from the selection.
    Control GetNext(const Control& current) const;
    Control GetPrevious(const Control& current) const;
    Control GetNext() const;
    Control GetPrevious() const;

    void OnStart() override;
    void OnLateFrame() override;

    /// `None` switches it off.
    engine::MoveDirection desiredDirection = engine::MoveDirection::Down;
    /// That of its own object when absent.
    Control selectable;

private:
    void moveSelection(bool backwards) const;

    /// As of the last frame, so that one press does not run down a whole form.
    bool wasSelected = false;
};

}  // namespace kvr::ui
