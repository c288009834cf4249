/*
 * Works from the entity that the parent view is bound to: two of the observers put that view into
 * the `ViewManager`, the third writes an attribute into a label. `SetViewLayer` keeps both the
 * entity it last handled and the id it registered, since a reset must forget the first but not the
 * second.
 */
#include "boardview/views/registration_observers.h"

#include "boardview/views/view_manager.h"
#include "core/text/format.h"

namespace kvr::boardview {

using namespace engine;

void SetViewLayer::Describe(Type<SetViewLayer>& type) {
    type.Base<Observer>().Field("ViewLayer", &SetViewLayer::ViewLayer).Operation("Reset", &SetViewLayer::Reset);
}

void SetViewLayer::start() {
    Observer::start();
    if (const auto manager = core::Finder::TryFind<ViewManager>()) {
        // `Clear` raises this event after emptying the layers; with the entity forgotten, the next
        // update registers the view again instead of returning early.
        manager->OnStateUninitialize.Add(this, &SetViewLayer::Reset);
    }
}

void SetViewLayer::DirtyUpdate() {
    const data::EntityPtr bound = parentData();
    if (!bound || bound == entity.lock()) return;
    // After a reset the old entry may still stand under the same id, and `AddView` throws on a
    // taken id.
    unregister();
    entity = bound;
    core::Finder::FindOrThrow<ViewManager>()->AddView(*parent, ViewLayer);
    registered = bound->EntityID;
}

void SetViewLayer::OnDestroy() {
    unregister();
}

void SetViewLayer::unregister() {
    // Taken out at once, so a second call finds no id and does nothing.
    const std::optional<core::EntityID> id = std::exchange(registered, std::nullopt);
    const auto manager = core::Finder::TryFind<ViewManager>();
    if (!id || !manager || !parent || !manager->HasViewFor(*id, ViewLayer)) return;
    if (manager->ViewFor(*id, ViewLayer) == parent) manager->RemoveView(*id, ViewLayer);
}

void RegisterEntityView::Describe(Type<RegisterEntityView>& type) {
    type.Base<ObserveOnce>();
}

bool RegisterEntityView::Initialize() {
    if (!parentData()) return false;
    core::Finder::FindOrThrow<ViewManager>()->AddView(*parent, ViewLayers::Default);
    return true;
}

void AttributeValueRenderer::Describe(Type<AttributeValueRenderer>& type) {
    type.Base<Observer>()
        .Field("format", &AttributeValueRenderer::format)
        .Field("label", &AttributeValueRenderer::label)
        .Field("attributeKey", &AttributeValueRenderer::attributeKey);
}

void AttributeValueRenderer::DirtyUpdate() {
    const data::EntityPtr entity = parentData();
    if (!entity || !label) return;
    const data::ReadOnlyAttribute attribute = entity->GetAttribute(attributeKey);
    // A missing or null attribute leaves the label's last text in place.
    if (!attribute || attribute->Value().IsNull()) return;
    label->SetText(core::Format(format, attribute->ValueAsString()));
}

}  // namespace kvr::boardview
