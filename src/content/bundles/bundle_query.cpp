#include "content/bundles/bundle_query.h"

namespace kvr::content {

std::vector<DatabaseBundleInfo> BundleSQLiteCommand::ExecuteBundleQuery() {
    const auto text = [this](int column) { return ColumnString(column).value_or(""); };
    std::vector<DatabaseBundleInfo> bundles;
    ForEachRow([&] { bundles.push_back({text(0), ColumnInt(1), ColumnInt(2), text(3), text(4)}); });
    return bundles;
}

}  // namespace kvr::content
