/*
 * Routes posts to a sign-in or a new-account handler, both of which work on one map of accounts
 * keyed by lower-case e-mail. A handler checks and changes the map under the mutex, lets go of it,
 * and then has the directory issue the token that it answers. Tests fill the map through the Add
 * methods while the server's threads read it, so each access takes the lock.
 */
#include "support/match/edition/edition_account_service.h"

#include <algorithm>
#include <cctype>

#include "support/match/edition/edition_form_fields.h"
#include "support/match/edition/edition_json.h"

namespace kvr::testing {

namespace {

std::string lowerCase(std::string text) {
    // The letter is taken as unsigned char because std::tolower is undefined for a negative value,
    // which a plain char may hold for a byte above 127.
    std::ranges::transform(text, text.begin(), [](unsigned char letter) { return std::tolower(letter); });
    return text;
}

HttpAnswer refusal(int code, std::string_view text, std::string_view key) {
    return {.status = 409, .body = JsonObject().Int("error", code).Text("txt", text).Text("loc", key).Write()};
}

}  // namespace

std::string EditionAccountService::EmailOf(const std::string& name) {
    return lowerCase(name) + "@edition.invalid";
}

EditionAccountService::EditionAccountService(EditionDirectory& directory, ServerTls tls)
    : directory(directory),
      server([this](const ReceivedRequest& request) { return answer(request); }, std::move(tls)) {}

void EditionAccountService::Add(const core::AccountID& account, const std::string& name) {
    const std::scoped_lock lock(mutex);
    // The key is the lower-case e-mail, so adding "Lena" and then "LENA" leaves one account, the
    // second. The password stays at the member's default, `Password`.
    accounts.insert_or_assign(EmailOf(name), Account{.id = account, .name = name});
}

void EditionAccountService::AddOutdated(const std::string& name) {
    const std::scoped_lock lock(mutex);
    accounts.insert_or_assign(EmailOf(name), Account{.id = core::AccountID::New(), .name = name, .outdated = true});
}

HttpAnswer EditionAccountService::answer(const ReceivedRequest& request) {
    if (request.method != "POST") return {.status = 404};
    // The whole target must match here, so a sign-in with a query is answered 404, while the
    // new-account path is compared without its query.
    if (request.target == SignInPath) return signIn(request);
    // The form asks for the refusal's record in JSON.
    if (request.target.substr(0, request.target.find('?')) == NewAccountPath) return createAccount(request);
    return {.status = 404};
}

HttpAnswer EditionAccountService::signIn(const ReceivedRequest& request) {
    // A missing field becomes an empty text. No account is held under an empty e-mail, so such a
    // form ends in the same 403 as a wrong password.
    const std::string email = lowerCase(FormField(request.body, "username").value_or(""));
    const std::string password = FormField(request.body, "password").value_or("");
    Account account;
    {
        const std::scoped_lock lock(mutex);
        const auto found = accounts.find(email);
        if (found == accounts.end() || password != found->second.password) {
            return {.status = 403,
                    .body = JsonObject()
                                .Int("error", 403)
                                .Text("txt", "The e-mail or the password is wrong.")
                                .Text("loc", "dialogmessages.login.errors.invalidlogin")
                                .Write()};
        }
        // The account is copied so that the lock can end here; a reference into the map could be
        // overwritten by another thread's Add.
        account = found->second;
    }
    // Asked after the password check, so a wrong password for an outdated account is answered 403,
    // not 426.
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

HttpAnswer EditionAccountService::createAccount(const ReceivedRequest& request) {
    const std::optional<JsonRead> form = JsonRead::Parse(request.body);
    const std::optional<std::string> email = form ? (*form)["username"].Text() : std::nullopt;
    const std::optional<std::string> password = form ? (*form)["password"].Text() : std::nullopt;
    const std::optional<std::string> name = form ? (*form)["ScreenName"].Text() : std::nullopt;
    if (!email || !password || !name || email->empty() || password->empty() || name->empty()) {
        return {.status = 400, .body = "The form lacks a field."};
    }
    const core::AccountID id = core::AccountID::New();
    {
        // One lock covers both checks and the insertion, or two posts at once could both pass and
        // claim the same e-mail or name.
        const std::scoped_lock lock(mutex);
        if (accounts.contains(lowerCase(*email))) {
            return refusal(EmailHeld, "An account with that e-mail exists already.",
                           "dialogmessages.registration.success");
        }
        if (std::ranges::any_of(accounts,
                                [&](const auto& held) { return lowerCase(held.second.name) == lowerCase(*name); })) {
            return refusal(409, ScreenNameTaken, ScreenNameTaken);
        }
        // The e-mail is folded to lower case as sign-in folds it, while the password is kept as
        // typed and compared exactly.
        accounts.emplace(lowerCase(*email), Account{.id = id, .name = *name, .password = *password});
    }
    return {.body = directory.IssueToken(id, *name)};
}

}  // namespace kvr::testing
