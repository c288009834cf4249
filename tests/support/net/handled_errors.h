#pragma once

#include <utility>
#include <vector>

#include "core/errors/error_info.h"

namespace kvr::testing {

/// An error handler that notes the code of each failure.
class HandledErrors : public core::IHandleErrorInfo {
public:
    void Handle(const core::ErrorInfo& error) override {
        if (error.Failed()) codes.push_back(error.Code);
    }
    std::vector<int> Take() { return std::exchange(codes, {}); }

private:
    std::vector<int> codes;
};

}  // namespace kvr::testing
