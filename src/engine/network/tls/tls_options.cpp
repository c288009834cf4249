/*
 * Names the problems found in a certificate chain and derives the standard verdict from them.
 */
#include "engine/network/tls/tls_options.h"

#include <algorithm>

namespace kvr::engine {

std::string ChainProblem::Name() const {
    switch (kind) {
        case Kind::UntrustedRoot:
            return "UntrustedRoot";
        case Kind::NotTimeValid:
            return "NotTimeValid";
        case Kind::RevocationStatusUnknown:
            return "RevocationStatusUnknown";
        case Kind::Other:
            break;
    }
    return "Other";
}

// One expired certificate anywhere in the chain gives false, while a chain whose only problem is a
// missing revocation list still passes. An empty chain has no problems to object to.
bool CertificateReport::IsTrusted() const {
    const auto isHarmless = [](const ChainProblem& problem) {
        return problem.kind == ChainProblem::Kind::RevocationStatusUnknown;
    };
    return !nameMismatch && std::ranges::all_of(chain, [&](const ChainElement& element) {
        return std::ranges::all_of(element.problems, isHarmless);
    });
}

}  // namespace kvr::engine
