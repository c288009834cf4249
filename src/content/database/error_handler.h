#pragma once

#include <string>

#include "content/database/sqlite.h"
#include "core/errors/error_info.h"
#include "engine/base/ref.h"

namespace kvr::content {

class CoreDB;

/// Hears every result of a database's statements. It may close the database.
class IErrorHandler {
public:
    virtual ~IErrorHandler() = default;

    /// True when the caller may go on. `prefix` names the operation, for the log.
    virtual bool HandleError(SQLite3::Result result, const std::string& prefix) = 0;
    virtual void HandleCorrupt() = 0;
};

/// Logs failures, and answers corruption by deleting the file and quitting, so that the next start builds it anew.
class DefaultErrorHandler : public virtual IErrorHandler {
public:
    explicit DefaultErrorHandler(engine::Ref<CoreDB> db) : db(std::move(db)) {}

    bool HandleError(SQLite3::Result result, const std::string& prefix) override;
    void HandleCorrupt() override;

protected:
    engine::Ref<CoreDB> db;
};

/// A result as an outcome: success for `OK` and `Done`, 2,700,000 plus the result for the eight failures that have a
/// code of their own, and 2700001 for the rest.
core::ErrorInfo ErrorInfoOf(SQLite3::Result result);

}  // namespace kvr::content
