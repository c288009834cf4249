/*
 * Hands out one shared request, built at the first call, that reports completion and success from
 * the start.
 */
#include "settings/base/setting.h"

namespace kvr::settings {
namespace {

class FinishedSave final : public ISaveSettingRequest {
public:
    bool Completed() const override { return true; }
    bool Success() const override { return true; }
};

}  // namespace

const SaveRequestPtr& SaveNoop() {
    static const SaveRequestPtr finished = std::make_shared<FinishedSave>();
    return finished;
}

}  // namespace kvr::settings
