#include "engine/controls/dropdown.h"

#include "engine/controls/dropdown_list.h"
#include "engine/scene/instantiate.h"

namespace kvr::engine {

void DropdownBase::Describe(Type<DropdownBase>& type) {
    type.Base<Selectable>()
        .Field("options", &DropdownBase::options)
        .Field("value", &DropdownBase::value)
        .Field("captionText", &DropdownBase::captionText)
        .Field("listTemplate", &DropdownBase::listTemplate)
        .Field("onValueChanged", &DropdownBase::onValueChanged)
        .Operation("SetValue", &DropdownBase::SetValue)
        .Operation("Show", &DropdownBase::Show)
        .Operation("Hide", &DropdownBase::Hide);
}

void DropdownBase::SetOptions(std::vector<std::string> texts) {
    Hide();
    options = std::move(texts);
    showCaption();
}

void DropdownBase::SetValue(int index) {
    const int before = value;
    SetValueWithoutNotify(index);
    if (value != before) onValueChanged.Raise(value);
}

void DropdownBase::SetValueWithoutNotify(int index) {
    value = Clamp(index, -1, static_cast<int>(options.size()) - 1);
    showCaption();
}

void DropdownBase::Show() {
    if (!IsUsable() || IsExpanded() || options.empty()) return;
    openList = Instantiate(listTemplate, listTemplate->Parent())->sceneObject();
    const Ref<DropdownList> list = openList->AddComponent<DropdownList>();
    list->chosen.Add(this, &DropdownBase::choose);
    list->dismissed.Add(this, &DropdownBase::dismiss);
    list->Open(options, value);
}

void DropdownBase::Hide() {
    if (!IsExpanded()) return;
    const Ref<SceneObject> list = std::exchange(openList, nullptr);
    list->SetActive(false);
    Destroy(list);
}

void DropdownBase::OnEnable() {
    Selectable::OnEnable();
    showCaption();
}

void DropdownBase::OnDisable() {
    Destroy(std::exchange(openList, nullptr));
    Selectable::OnDisable();
}

void DropdownBase::OnPointerClick(PointerEventData& event) {
    if (event.button == PointerButton::Left) Show();
}

void DropdownBase::showCaption() const {
    if (captionText) captionText->text = value >= 0 && value < std::ssize(options) ? options[value] : "";
}

void DropdownBase::choose(int index) {
    dismiss();
    SetValue(index);
}

void DropdownBase::dismiss() {
    Hide();
    Select();
}

}  // namespace kvr::engine
