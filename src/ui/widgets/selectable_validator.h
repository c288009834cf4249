#pragma once

#include "core/localization/localizable_text.h"
#include "engine/controls/selectable.h"

namespace kvr::ui {

/// A component that has a say in whether the control on its object may be used.
class ISelectableValidator {
public:
    virtual ~ISelectableValidator() = default;
    virtual bool Validate() = 0;
};

class ISelectableValidatorWithTooltip : public ISelectableValidator {
public:
    /// What to show while this keeps the control disabled; it may be null.
    virtual core::LocalizableTextPtr DisabledTooltip() const = 0;
};

/// Keeps the control on its object interactable exactly while all, or any, of the validators there agree.
class SelectableValidator final : public engine::Component {
public:
    enum class ActiveType { Any, All };
    BOOST_DESCRIBE_NESTED_ENUM(ActiveType, Any, All)

    static void Describe(engine::Type<SelectableValidator>& description);

    void OnStart() override;
    void OnFrame() override;

    ActiveType type = ActiveType::All;

private:
    std::vector<engine::Ref<ISelectableValidator>> validators;
    engine::Ref<engine::Selectable> selectable;
};

}  // namespace kvr::ui
