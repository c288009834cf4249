#pragma once

#include <string>
#include <vector>

#include "engine/canvas/graphics/text_graphic.h"
#include "engine/controls/selectable.h"

namespace kvr::engine {

/// What the two kinds of drop-down share: it shows one of its options, and opens a list of all when pressed.
class DropdownBase : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    static void Describe(Type<DropdownBase>& type);

    const std::vector<std::string>& Options() const { return options; }
    /// Closes the list.
    void SetOptions(std::vector<std::string> texts);

    /// The index of the chosen option, or -1 for none.
    int Value() const { return value; }
    /// Clamps. A change raises `onValueChanged` inside this call.
    void SetValue(int index);
    void SetValueWithoutNotify(int index);

    bool IsExpanded() const { return static_cast<bool>(openList); }
    /// Opens the list if the control is usable and has options.
    void Show();
    void Hide();

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerClick(PointerEventData& event) override;
    void OnSubmit(BaseEventData&) override { Show(); }

    Ref<TextGraphic> captionText;
    /// An inactive object, copied to make the list; see `DropdownList`.
    Ref<RectTransform> listTemplate;
    Event<int> onValueChanged;

protected:
    DropdownBase() = default;

private:
    void showCaption() const;
    void choose(int index);
    void dismiss();

    std::vector<std::string> options;
    int value = 0;
    Ref<SceneObject> openList;
};

/// A drop-down with plain labels.
class Dropdown : public DropdownBase {};

/// A drop-down with rich labels.
class RichDropdown : public DropdownBase {};

}  // namespace kvr::engine
