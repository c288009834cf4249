#pragma once

#include "content/database/core_db.h"
#include "core/platform/kvr_application.h"

namespace kvr::app {

/// Where the texts of the current locale are kept.
class TambleLocalizationDatabaseConfig final : public content::IDatabaseConfig {
public:
    int SchemaVersion() const override { return 3; }
    std::string DbPath() const override { return core::KVRApplication::persistentDataPath() / "LocalizationDB.db"; }
};

}  // namespace kvr::app
