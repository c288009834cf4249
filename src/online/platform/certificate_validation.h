#pragma once

#include "engine/network/tls/tls_options.h"

/// A server-certificate check for the online connections that accepts only a certificate without any problem, and
/// logs why a chain fails. Nothing installs it by itself.
namespace kvr::online::CertificateValidation {

/// Makes it the check of every online connection made from now on.
void Init();
bool Validate(const engine::CertificateReport& report);

}  // namespace kvr::online::CertificateValidation
