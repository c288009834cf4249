/*
 * Stores releases in the localization database in two transactions, first the texts of them all
 * and then their checksums. A stored checksum therefore stands for texts that are already in
 * place. A write can leave the database closed, so `Initialized()` is asked again before the steps
 * that need it open.
 */
#include "content/localization/locale_repository.h"

#include "engine/base/log.h"

namespace kvr::content {

using core::ErrorInfo;
using SQLite3::Result;

void LocalizationRelease::Describe(engine::Type<LocalizationRelease>& type) {
    type.Field("md5", &LocalizationRelease::Md5).Field("localizationList", &LocalizationRelease::LocalizationList);
}

ErrorInfo SqliteLocaleRepository::Write(const LocalizationReleases& releases) {
    if (releases.empty()) return {};
    if (const ErrorInfo error = writeTexts(releases); error.Failed()) return error;
    const ErrorInfo error = writeChecksums(releases);
    // SQLite refuses to vacuum inside a transaction, so this has to follow the end of both.
    if (localeDB->Initialized()) localeDB->Vacuum();
    localeDB->FreeMemory();
    return error;
}

ErrorInfo SqliteLocaleRepository::writeTexts(const LocalizationReleases& releases) {
    if (!localeDB->BeginTransaction()) {
        engine::Log::Error("SqliteLocaleRepository.Write, unable to start setpairs transaction!");
        return ErrorInfoOf(Result::Error);
    }
    ErrorInfo firstFailure;
    for (const auto& [name, release] : releases) {
        ErrorInfo error;
        localeDB->SetPairs(TextLocalization::LocEnumerator(release.LocalizationList).ToList(), error);
        // A failure does not stop the loop, but the first error is the one returned. If the second
        // of three releases fails, the third is still stored, and `Write` then stops before the
        // checksums.
        if (firstFailure.Succeeded()) firstFailure = error;
        if (!localeDB->Initialized()) return firstFailure;
    }
    localeDB->EndTransaction();
    return firstFailure;
}

ErrorInfo SqliteLocaleRepository::writeChecksums(const LocalizationReleases& releases) {
    if (!localeDB->BeginTransaction()) {
        engine::Log::Error("SqliteLocaleRepository.write, unable to start checksum transaction");
        return ErrorInfoOf(Result::Error);
    }
    core::ILocalizer::Pairs checksums;
    for (const auto& [name, release] : releases) checksums.emplace_back(name, release.Md5);
    const ErrorInfo error = SetChecksums(checksums);
    if (localeDB->Initialized()) localeDB->EndTransaction();
    return error;
}

// The checksums are returned whatever the outcome, so a caller has to look at `error` to tell an
// empty table from a failed read.
core::ILocalizer::Checksums SqliteLocaleRepository::GetChecksums(ErrorInfo& error) {
    Result result = Result::OK;
    auto checksums = localeDB->GetChecksums(result);
    error = ErrorInfoOf(result);
    return checksums;
}

ErrorInfo SqliteLocaleRepository::SetChecksums(const core::ILocalizer::Pairs& checksums) {
    Result result = Result::OK;
    localeDB->SetChecksums(checksums, result);
    return ErrorInfoOf(result);
}

}  // namespace kvr::content
