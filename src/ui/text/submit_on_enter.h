#pragma once

#include "engine/controls/input_field.h"

namespace kvr::ui {

/// Raises its event when Return ends the editing of the plain input field on its object.
class SubmitOnEnter : public engine::Component {
public:
    static void Describe(engine::Type<SubmitOnEnter>& type);

    void OnEnable() override;
    /// Also takes the listeners that others have added by code off the field's `onEndEdit`.
    void OnDisable() override;

    engine::Event<> SubmitAction;
    /// Empties the field afterwards.
    bool clearText = true;

protected:
    virtual engine::Ref<engine::InputFieldBase> field() const { return GetComponent<engine::InputField>(); }

private:
    void handleSubmit();
};

/// The same for a rich input field.
class RichTextSubmitOnEnter : public SubmitOnEnter {
protected:
    engine::Ref<engine::InputFieldBase> field() const override { return GetComponent<engine::RichInputField>(); }
};

}  // namespace kvr::ui
