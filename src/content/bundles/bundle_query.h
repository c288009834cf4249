#pragma once

#include "content/database/sqlite.h"

namespace kvr::content {

/// A bundle as a database describes it.
struct DatabaseBundleInfo {
    std::string locale;
    int version = 0;
    int alt_version = 0;
    std::string IV;
    std::string BundleName;
};

/// A statement whose five columns are the fields of `DatabaseBundleInfo`, in their order.
class BundleSQLiteCommand : public SimpleSQLiteCommand {
public:
    BundleSQLiteCommand(SQLiteConnection& conn, const std::string& commandText)
        : SimpleSQLiteCommand(conn.CreateCommand(commandText)) {}

    std::vector<DatabaseBundleInfo> ExecuteBundleQuery();
};

}  // namespace kvr::content
