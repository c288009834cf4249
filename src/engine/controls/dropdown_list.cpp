#include "engine/controls/dropdown_list.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/graphics/text_graphic.h"
#include "engine/controls/scroll_view.h"
#include "engine/scene/instantiate.h"

namespace kvr::engine {
namespace {

constexpr int listSortingOrder = 30000;

/// Lets a row that the keys or the gamepad reach come into view, and close the list.
class RowNavigation final : public Component, public ISelectHandler, public ICancelHandler {
public:
    void OnSelect(BaseEventData&) override {
        if (const auto view = sceneObject().GetComponentInParent<ScrollView>(); view && isInList(*view)) {
            view->Reveal(rectTransform());
        }
    }
    void OnCancel(BaseEventData&) override { list()->dismissed.Raise(); }

private:
    Ref<DropdownList> list() const { return sceneObject().GetComponentInParent<DropdownList>(); }
    bool isInList(const ScrollView& view) const { return view.transform().IsChildOf(list()->transform()); }
};

/// Takes all that the pointer does beside the list, so that nothing behind is pressed or scrolled.
class Backdrop final : public Graphic,
                       public IPointerDownHandler,
                       public IPointerClickHandler,
                       public IDragHandler,
                       public IScrollHandler {
public:
    void OnPointerDown(PointerEventData&) override {}
    void OnPointerClick(PointerEventData&) override { list->dismissed.Raise(); }
    void OnDrag(PointerEventData&) override {}
    void OnScroll(PointerEventData&) override {}

    Ref<DropdownList> list;
};

void raiseTo(SceneObject& object, int sortingOrder) {
    const Ref<Canvas> canvas =
        object.GetComponent<Canvas>() ? object.GetComponent<Canvas>() : object.AddComponent<Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = sortingOrder;
}

/// The rectangle of the root canvas, in the space of a rectangle on it.
Rect canvasSeenFrom(const RectTransform& rect) {
    const auto corners = Canvas::Of(rect)->RootCanvas().rectTransform().WorldCorners();
    return Rect::FromMinMax(rect.InverseTransformPoint(corners[0]), rect.InverseTransformPoint(corners[2]));
}

}  // namespace

void DropdownList::Open(const std::vector<std::string>& options, int current) {
    raiseTo(sceneObject(), listSortingOrder);
    addRows(options, current);
    linkRows();
    fitToRows();
    keepOnCanvas();
    addBackdrop();
    sceneObject().SetActive(true);
    rows[Clamp(current, 0, static_cast<int>(rows.size()) - 1)]->Select();
}

void DropdownList::addRows(const std::vector<std::string>& options, int current) {
    const Ref<Toggle> pattern = sceneObject().GetComponentInChildren<Toggle>(Inactive::Include);
    if (!pattern) throw InvalidOperationException("The drop-down list \"" + Name() + "\" holds no toggle.");
    const float height = pattern->rectTransform().LocalRect().height;
    for (int index = 0; index < std::ssize(options); ++index) {
        const Ref<Toggle> row = rows.emplace_back(Instantiate(pattern, pattern->transform().Parent()));
        row->sceneObject().GetComponentInChildren<TextGraphic>(Inactive::Include)->text = options[index];
        row->sceneObject().AddComponent<RowNavigation>();
        row->SetIsOnWithoutNotify(index == current);
        row->onValueChanged.Add(this, [this, index](bool) { chosen.Raise(index); });
        RectTransform& rect = row->rectTransform();
        rect.SetAnchorMin({0, 1});
        rect.SetAnchorMax({1, 1});
        rect.SetOffsetMin({0, -height * static_cast<float>(index + 1)});
        rect.SetOffsetMax({0, -height * static_cast<float>(index)});
    }
    pattern->sceneObject().SetActive(false);
}

void DropdownList::linkRows() {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i]->navigation = {.mode = Navigation::Mode::Explicit,
                               .selectOnUp = i > 0 ? rows[i - 1] : nullptr,
                               .selectOnDown = i + 1 < rows.size() ? rows[i + 1] : nullptr};
    }
}

void DropdownList::fitToRows() {
    RectTransform& content = rows.back()->transform().Parent()->rectTransform();
    const float needed = -rows.back()->rectTransform().OffsetMin().y;
    content.SetSize({content.LocalRect().width, needed});
    const Ref<ScrollView> view = sceneObject().GetComponentInChildren<ScrollView>(Inactive::Include);
    const float spare = view ? view->Viewport().LocalRect().height - needed : 0;
    if (spare > 0) rectTransform().SetSizeDelta(rectTransform().SizeDelta() - Vector2(0, spare));
}

void DropdownList::keepOnCanvas() {
    RectTransform& rect = rectTransform();
    const float below = canvasSeenFrom(rect).y - rect.LocalRect().y;
    if (below > 0) rect.SetAnchoredPosition(rect.AnchoredPosition() + Vector2(0, below));
}

void DropdownList::addBackdrop() {
    const Ref<SceneObject> backdrop = SceneObject::CreateRect("Backdrop", transform());
    const Rect canvas = canvasSeenFrom(rectTransform());
    // Generously large, so that it still covers a window that grows while the list is open.
    backdrop->rectTransform().SetSize(canvas.Size() * 4.0F);
    backdrop->rectTransform().SetLocalPosition({canvas.Center(), 0});
    raiseTo(*backdrop, listSortingOrder - 1);
    backdrop->AddComponent<Backdrop>()->list = this;
}

}  // namespace kvr::engine
