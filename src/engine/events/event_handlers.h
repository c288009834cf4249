#pragma once

#include "engine/base/log.h"
#include "engine/events/event_data.h"
#include "engine/scene/transform.h"

namespace kvr::engine {

/// The base of the interfaces by which a component takes part in the user interface's events.
class IEventHandler {
public:
    virtual ~IEventHandler() = default;
};

struct IPointerEnterHandler : virtual IEventHandler {
    virtual void OnPointerEnter(PointerEventData& event) = 0;
};
struct IPointerExitHandler : virtual IEventHandler {
    virtual void OnPointerExit(PointerEventData& event) = 0;
};
struct IPointerDownHandler : virtual IEventHandler {
    virtual void OnPointerDown(PointerEventData& event) = 0;
};
struct IPointerUpHandler : virtual IEventHandler {
    virtual void OnPointerUp(PointerEventData& event) = 0;
};
struct IPointerClickHandler : virtual IEventHandler {
    virtual void OnPointerClick(PointerEventData& event) = 0;
};
struct IInitializePotentialDragHandler : virtual IEventHandler {
    virtual void OnInitializePotentialDrag(PointerEventData& event) = 0;
};
struct IBeginDragHandler : virtual IEventHandler {
    virtual void OnBeginDrag(PointerEventData& event) = 0;
};
struct IDragHandler : virtual IEventHandler {
    virtual void OnDrag(PointerEventData& event) = 0;
};
struct IEndDragHandler : virtual IEventHandler {
    virtual void OnEndDrag(PointerEventData& event) = 0;
};
struct IDropHandler : virtual IEventHandler {
    virtual void OnDrop(PointerEventData& event) = 0;
};
struct IScrollHandler : virtual IEventHandler {
    virtual void OnScroll(PointerEventData& event) = 0;
};
struct IMoveHandler : virtual IEventHandler {
    virtual void OnMove(AxisEventData& event) = 0;
};
struct ISubmitHandler : virtual IEventHandler {
    virtual void OnSubmit(BaseEventData& event) = 0;
};
struct ICancelHandler : virtual IEventHandler {
    virtual void OnCancel(BaseEventData& event) = 0;
};
struct ISelectHandler : virtual IEventHandler {
    virtual void OnSelect(BaseEventData& event) = 0;
};
struct IDeselectHandler : virtual IEventHandler {
    virtual void OnDeselect(BaseEventData& event) = 0;
};
struct IUpdateSelectedHandler : virtual IEventHandler {
    virtual void OnUpdateSelected(BaseEventData& event) = 0;
};

/// Delivers an event to the active and enabled components that handle it; an exception from one is logged.
///
///     Events::Send(button, &IPointerClickHandler::OnPointerClick, pointer);
namespace Events {

template <class Handler>
bool IsHandledBy(Component& component) {
    return component.IsActiveAndEnabled() && dynamic_cast<Handler*>(&component);
}

/// The nearest object at or above `start` that has a handler.
template <class Handler>
Ref<SceneObject> FindHandler(const Ref<SceneObject>& start) {
    const Component* found = start ? start->FindComponent(SceneObject::Where::Above, Inactive::Skip,
                                                          [](Component& each) { return IsHandledBy<Handler>(each); })
                                   : nullptr;
    return found ? &found->sceneObject() : nullptr;
}

/// To every handler on one object, which may be absent.
template <class Handler, class Data>
void Send(Ref<SceneObject> target, void (Handler::*receive)(Data&), std::type_identity_t<Data>& data) {
    for (int i = 0; target && i < target->ComponentCount(); ++i) {
        Component& component = target->ComponentAt(i);
        if (!IsHandledBy<Handler>(component)) continue;
        Log::Guard([&] { (dynamic_cast<Handler&>(component).*receive)(data); }, &component);
    }
}

/// To the nearest object at or above `start` that has a handler, which is the answer.
template <class Handler, class Data>
Ref<SceneObject> SendUp(const Ref<SceneObject>& start, void (Handler::*receive)(Data&),
                        std::type_identity_t<Data>& data) {
    const Ref<SceneObject> target = FindHandler<Handler>(start);
    Send(target, receive, data);
    return target;
}

}  // namespace Events
}  // namespace kvr::engine
