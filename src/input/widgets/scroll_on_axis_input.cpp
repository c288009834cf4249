#include "input/widgets/scroll_on_axis_input.h"

#include "input/base/event_system_extensions.h"

namespace kvr::input {

using namespace engine;

void ScrollOnAxisInput::Describe(Type<ScrollOnAxisInput>& type) {
    type.Base<RegisterGlobalInputFunction>()
        .Field("scrollMaxSpeed", &ScrollOnAxisInput::scrollMaxSpeed)
        .Field("scrollAxis", &ScrollOnAxisInput::scrollAxis)
        .Operation("Scroll", &ScrollOnAxisInput::Scroll);
}

void ScrollOnAxisInput::Scroll() {
    if (!scrollRect || !scrollRect->content || !scrollBar) return;
    const float push = inputDetector->GetAxisValue(inputId);
    const float size = scrollRect->content->LocalRect().Size()[static_cast<int>(scrollAxis)];
    if (Approximately(push, 0.0F) || size <= 0) return;
    scrollBar->SetValue(scrollBar->Value() + (scrollBar->IsReversed() ? -push : push) * scrollMaxSpeed / size);
}

void ScrollOnAxisInput::OnStart() {
    scrollRect = core::SceneObjectUtil::GetComponentInChildrenOrThrow<ScrollView>(this);
    scrollBar = scrollAxis == Axis::Vertical ? scrollRect->verticalScrollbar : scrollRect->horizontalScrollbar;
    inputDetector = OnEventSystemOrThrow<InputDetector>();
}

}  // namespace kvr::input
