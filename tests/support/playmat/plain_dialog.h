#pragma once

#include "ui/dialogs/dialog_renderer.h"

namespace kvr::testing {

/// A dialog of an edition with nothing of its own, for what sits inside dialogs.
class PlainDialog : public ui::DialogRenderer {
public:
    static void Describe(engine::Type<PlainDialog>& type) { type.Base<ui::DialogRenderer>(); }
};

}  // namespace kvr::testing
