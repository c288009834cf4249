#pragma once

#include <memory>

#include "commands/base/command.h"
#include "core/errors/error_info.h"

namespace kvr::commands {

/// Work that reports an outcome. Wrappers and chains know an outcome only through this interface.
class IFailable : public virtual Completable {
public:
    /// Read once `Completed`; until then it is success, as a rule.
    virtual core::ErrorInfo Status() const = 0;
};

using FailablePtr = std::shared_ptr<IFailable>;

/// The usual base of a command with an outcome: its body sets `status`.
class FailableCommand : public Command, public IFailable {
public:
    core::ErrorInfo Status() const override { return status; }

protected:
    core::ErrorInfo status;
};

/// Serves both as a `CommandPtr` and as a `FailablePtr`.
using FailableCommandPtr = std::shared_ptr<FailableCommand>;

/// The outcome of a failable sequence, and success for any other.
core::ErrorInfo StatusOf(const engine::SequencePtr& sequence);

}  // namespace kvr::commands
