/*
 * Turns the rows of a SQLite statement into records, one step at a time, with a single record
 * refilled for each row.
 */
#include "content/bundles/bundle_query.h"

namespace kvr::content {

BundleRows::Iterator BundleRows::begin() {
    if (started) throw engine::NotSupportedException("The rows of a bundle query can be walked once.");
    started = true;
    record = {};
    step();
    return Iterator(this);
}

void BundleRows::step() {
    // After the end the statement is left alone, because SQLite can start a finished statement
    // over when it is stepped again.
    if (!ended && !command->readRow(record)) ended = true;
}

bool BundleSQLiteCommand::readRow(DatabaseBundleInfo& record) {
    Result status = Result::OK;
    if (!SingleStep(status)) return false;
    const auto text = [this](int column) { return ColumnString(column).value_or(""); };
    record.locale = text(0);
    record.version = ColumnInt(1);
    record.alt_version = ColumnInt(2);
    record.IV = text(3);
    record.BundleName = text(4);
    return true;
}

}  // namespace kvr::content
