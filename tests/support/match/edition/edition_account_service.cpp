#include "support/match/edition/edition_account_service.h"

#include <algorithm>
#include <cctype>

#include "support/match/edition/edition_form_fields.h"
#include "support/match/edition/edition_json.h"

namespace kvr::testing {

std::string EditionAccountService::EmailOf(const std::string& name) {
    std::string email = name;
    std::ranges::transform(email, email.begin(), [](unsigned char letter) { return std::tolower(letter); });
    return email + "@edition.invalid";
}

EditionAccountService::EditionAccountService(EditionDirectory& directory, ServerTls tls)
    : directory(directory),
      server([this](const ReceivedRequest& request) { return answer(request); }, std::move(tls)) {}

void EditionAccountService::Add(const core::AccountID& account, const std::string& name) {
    const std::scoped_lock lock(mutex);
    accounts.insert_or_assign(EmailOf(name), Account{account, name, false});
}

void EditionAccountService::AddOutdated(const std::string& name) {
    const std::scoped_lock lock(mutex);
    accounts.insert_or_assign(EmailOf(name), Account{core::AccountID::New(), name, true});
}

HttpAnswer EditionAccountService::answer(const ReceivedRequest& request) {
    if (request.method != "POST" || request.target != SignInPath) return {.status = 404};
    const std::string email = FormField(request.body, "username").value_or("");
    const std::string password = FormField(request.body, "password").value_or("");
    Account account;
    {
        const std::scoped_lock lock(mutex);
        const auto found = accounts.find(email);
        if (found == accounts.end() || password != Password) {
            return {.status = 403,
                    .body = JsonObject()
                                .Int("error", 403)
                                .Text("txt", "The e-mail or the password is wrong.")
                                .Text("loc", "dialogmessages.login.errors.invalidlogin")
                                .Write()};
        }
        account = found->second;
    }
    if (account.outdated) {
        return {.status = 426,
                .body = JsonObject()
                            .Int("error", OutdatedClient)
                            .Text("txt", "This version of the app is too old.")
                            .Text("loc", "dialogmessages.login.errors.upgradeclient")
                            .Write()};
    }
    return {.body = directory.IssueToken(account.id, account.name)};
}

}  // namespace kvr::testing
