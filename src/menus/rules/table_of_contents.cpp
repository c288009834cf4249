/*
 * Runs the rules' table of contents, where a list of row buttons picks the one section to show.
 * Show calls Init, which spawns a row for each section and records the pairs in viewMap, then
 * opens the first section if none is current. A press goes from the row to its TOCSection and on
 * to SetSection of the parent view, which swaps the shown section and marks its row through RowOf.
 * Init sets the links this path follows: the section's parent and the row's data.
 */
#include "menus/rules/table_of_contents.h"

#include <cmath>

#include "core/localization/l.h"
#include "engine/base/exceptions.h"
#include "engine/events/event_system.h"
#include "input/base/event_system_extensions.h"

namespace kvr::menus {

using namespace engine;

void TOCSection::Describe(Type<TOCSection>& type) {
    type.Base<Component>()
        .Field("label", &TOCSection::label)
        .Field("parent", &TOCSection::parent)
        .Operation("MakeCurrentSection", &TOCSection::MakeCurrentSection);
}

void TOCSection::OnCreate() {
    if (const auto above = transform().Parent())
        scroll = above->sceneObject().GetComponentInParent<ScrollView>(Inactive::Include);
}

void TOCSection::OnEnable() {
    if (scroll) scroll->content = Ref(&rectTransform());
}

void TOCSection::Init(Ref<TableOfContentsView> view) {
    parent = std::move(view);
    // SetSection puts this size back each time it opens the section in scrollRect.
    sizeDelta = rectTransform().SizeDelta();
}

void TOCSection::Show() {
    sceneObject().SetActive(true);
}

void TOCSection::Hide() {
    sceneObject().SetActive(false);
}

void TOCSection::MakeCurrentSection() {
    if (parent) parent->SetSection(Ref(this));
}

void TOCSectionRow::Describe(Type<TOCSectionRow>& type) {
    type.Base<boardview::ZindleView>()
        .Field("label", &TOCSectionRow::label)
        .Field("button", &TOCSectionRow::button)
        .Field("highlightToggle", &TOCSectionRow::highlightToggle)
        .Operation("SetCurrentSection", &TOCSectionRow::SetCurrentSection);
}

void TOCSectionRow::Init(Ref<TOCSection> section) {
    // A row may be initialised before its object has been created, so it looks for its animator now.
    InitProperties();
    data = std::move(section);
    if (label && data) label->SetText(core::L::LT(data->label));
}

void TOCSectionRow::SetHighlighted() {
    if (highlightToggle) highlightToggle->SetIsOn(true);
}

void TOCSectionRow::SetCurrentSection() {
    if (data) data->MakeCurrentSection();
}

void TableOfContentsView::Describe(Type<TableOfContentsView>& type) {
    type.Base<boardview::ZindleView>()
        .Field("sections", &TableOfContentsView::sections)
        .Field("currentSection", &TableOfContentsView::currentSection)
        .Field("rowTemplate", &TableOfContentsView::rowTemplate)
        .Field("rowContainer", &TableOfContentsView::rowContainer)
        .Field("scrollRect", &TableOfContentsView::scrollRect)
        .Field("sectionButtonsScrollRect", &TableOfContentsView::sectionButtonsScrollRect)
        .Field("parentCanvas", &TableOfContentsView::parentCanvas)
        .Operation("Event_SelectCenterSection", &TableOfContentsView::Event_SelectCenterSection);
}

void TableOfContentsView::Init() {
    InitProperties();
    // The old rows go before new ones are spawned, and both indexes are emptied with them;
    // otherwise a second Show would leave doubled rows.
    poolable().DespawnChildren();
    viewMap.clear();
    rows.clear();
    for (const auto& section : sections) {
        if (!section) continue;
        section->Init(Ref(this));
        const auto row = poolable().Manager().Spawn(rowTemplate, Ref(&poolable()), rowContainer);
        row->Init(section);
        // A section listed twice gets two rows, but the map keeps the later one, so RowOf and
        // SetSection reach just that row.
        viewMap[section] = row;
        rows.push_back(row);
        if (section != currentSection) continue;
        row->SetHighlighted();
        // A new row of the section that stays shown is marked as the selected one, as `SetSection` marks it.
        row->SetBool(Selected, true);
    }
    if (const auto above = transform().Parent())
        parentCanvas = above->sceneObject().GetComponentInParent<Canvas>(Inactive::Include);
}

void TableOfContentsView::Show() {
    Init();
    // A section stays current between showings, so reopening returns to it; Init has already
    // marked its new row.
    if (currentSection) return;
    if (sections.empty()) throw engine::ArgumentOutOfRangeException("sections: there is no first section to show");
    SetSection(sections.front());
}

Ref<TOCSectionRow> TableOfContentsView::RowOf(const Ref<TOCSection>& section) const {
    const auto found = viewMap.find(section);
    return found == viewMap.end() ? nullptr : found->second;
}

void TableOfContentsView::SetSection(Ref<TOCSection> section) {
    if (!section) return;
    if (currentSection) {
        // The old section and its row are cleared before the new ones are set, so choosing the
        // section already shown still ends with it shown and marked.
        currentSection->Hide();
        if (const auto row = RowOf(currentSection)) row->SetBool(Selected, false);
    }
    currentSection = section;
    section->Show();
    if (const auto row = RowOf(section)) row->SetBool(Selected, true);
    if (!scrollRect) return;
    scrollRect->content = Ref(&section->rectTransform());
    // Gives the section back the size Init recorded, after it has become the content. The scroll
    // position then starts over instead of keeping the previous section's.
    section->rectTransform().SetSizeDelta(section->sizeDelta);
    scrollRect->SetNormalizedPosition({0, 1});
}

int CenterRowIndex(int visible, bool firstVisible) {
    if (firstVisible) return 0;
    // With the default rounding mode, 5 visible rows give 2.5 and so index 2, while 7 give 3.5 and
    // so index 4.
    return static_cast<int>(std::nearbyint(visible * 0.5));
}

void TableOfContentsView::Event_SelectCenterSection(bool isGamepad) {
    StartRoutine(SelectCenterSection(isGamepad));
}

Routine TableOfContentsView::SelectCenterSection(bool /*isGamepad*/) {
    if (!sectionButtonsScrollRect || !parentCanvas) co_return;
    const Ref<Camera> camera = parentCanvas->EventCamera();
    std::vector<Ref<TOCSectionRow>> visible;
    bool firstVisible = false;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const auto row = RowOf(sections[i]);
        if (!row) continue;
        const Vector2 point = WorldToScreenPoint(camera, row->transform().Position());
        // A row counts as visible by its position point alone, so a row partly in view can be left
        // out.
        if (!RectContainsScreenPoint(sectionButtonsScrollRect->Viewport(), point, camera)) continue;
        visible.push_back(row);
        if (i == 0) firstVisible = true;
    }
    if (visible.empty()) co_return;
    const auto setAll = [this](bool interactable) {
        for (const auto& row : rows) {
            if (row && row->button) row->button->SetInteractable(interactable);
        }
    };
    // All row buttons go off for a frame, then the chosen one alone comes on, so it is the single
    // interactable row when the selection is made. The others come back a frame later.
    setAll(false);
    co_yield NextFrame;
    const int index =
        std::min(CenterRowIndex(static_cast<int>(visible.size()), firstVisible), static_cast<int>(visible.size()) - 1);
    if (const auto& chosen = visible[static_cast<std::size_t>(index)]; chosen && chosen->button) {
        chosen->button->SetInteractable(true);
        input::SelectIfAllowed(EventSystem::Current(), Ref(&chosen->button->sceneObject()));
    }
    co_yield NextFrame;
    setAll(true);
}

}  // namespace kvr::menus
