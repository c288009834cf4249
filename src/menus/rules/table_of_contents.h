#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "boardview/views/zindle_view.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/graphics/rich_label.h"
#include "engine/controls/button.h"
#include "engine/controls/scroll_view.h"
#include "engine/controls/toggle.h"

namespace kvr::menus {

class TableOfContentsView;

/// One section of the rules: its content object, shown in the table's scrolling area while it is current.
class TOCSection : public engine::Component {
public:
    static void Describe(engine::Type<TOCSection>& type);

    /// Records the parent and the section's size as it is now.
    void Init(engine::Ref<TableOfContentsView> view);
    void Show();
    void Hide();
    void MakeCurrentSection();

    void OnCreate() override;
    /// Becomes the content of the scroll view above it.
    void OnEnable() override;

    /// A localization key.
    std::string label;
    engine::Ref<TableOfContentsView> parent;
    engine::Vector2 sizeDelta{0};
    engine::Ref<engine::ScrollView> scroll;
};

/// The button of one section in the list beside the content.
class TOCSectionRow : public boardview::ZindleView {
public:
    static void Describe(engine::Type<TOCSectionRow>& type);

    void Init(engine::Ref<TOCSection> section);
    void SetHighlighted();
    /// Bound to the row's button.
    void SetCurrentSection();

    engine::Ref<engine::RichLabel> label;
    engine::Ref<TOCSection> data;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Toggle> highlightToggle;
};

/// A list of section buttons beside a scrolling area that shows one section at a time.
class TableOfContentsView : public boardview::ZindleView {
public:
    static constexpr const char* Selected = "Selected";

    static void Describe(engine::Type<TableOfContentsView>& type);

    /// Rebuilds the rows from the sections.
    void Init();
    /// Opens the first section when none is open.
    void Show();
    void SetSection(engine::Ref<TOCSection> section);
    void Event_SelectCenterSection(bool isGamepad);
    /// Selects the middle one of the rows in sight, or the first row when that is in sight.
    engine::Routine SelectCenterSection(bool isGamepad);

    engine::Ref<TOCSectionRow> RowOf(const engine::Ref<TOCSection>& section) const;

    std::vector<engine::Ref<TOCSection>> sections;
    engine::Ref<TOCSection> currentSection;
    engine::Ref<TOCSectionRow> rowTemplate;
    engine::Ref<engine::Transform> rowContainer;
    engine::Ref<engine::ScrollView> scrollRect;
    engine::Ref<engine::ScrollView> sectionButtonsScrollRect;
    engine::Ref<engine::Canvas> parentCanvas;

private:
    std::unordered_map<engine::Ref<TOCSection>, engine::Ref<TOCSectionRow>> viewMap;
    /// The rows in section order; the map alone cannot give that order.
    std::vector<engine::Ref<TOCSectionRow>> rows;
};

/// Which row of `visible` rows the middle one is: halves round to even, and the first row wins when it is in sight.
int CenterRowIndex(int visible, bool firstVisible);

}  // namespace kvr::menus
