/*
 * Puts a certificate check into the shared TLS options; the check refuses a name mismatch and a
 * chain in which one element has a problem.
 */
#include "online/platform/certificate_validation.h"

#include "core/text/format.h"
#include "engine/base/log.h"
#include "online/platform/online_tls.h"

namespace kvr::online::CertificateValidation {

void Init() {
    // Starts from the current options, so that the other settings survive when the check is put
    // in.
    engine::TlsOptions options = OnlineTls::Options();
    options.validateRemoteCertificate = Validate;
    OnlineTls::SetOptions(std::move(options));
}

bool Validate(const engine::CertificateReport& report) {
    // Refused without a log entry; only chain problems are logged.
    if (report.nameMismatch) return false;
    for (const engine::ChainElement& element : report.chain) {
        if (element.problems.empty()) continue;
        std::string flags;
        for (const engine::ChainProblem& problem : element.problems)
            flags += (flags.empty() ? "" : ", ") + problem.Name();
        // The first element with problems ends the check. The entry names all its flags but gives
        // only the first description.
        engine::Log::Error(core::Format("Failing certificate validation due to {0}\n\n{1}", flags,
                                        element.problems.front().description));
        return false;
    }
    return true;
}

}  // namespace kvr::online::CertificateValidation
