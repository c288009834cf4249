#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "support/engine/http_server.h"
#include "support/match/edition/edition_directory.h"

namespace kvr::testing {

/// The account platform's sign-in of the fixture edition on loopback, over TLS, as the sign-in form uses it: a post of
/// the form's "username" (the e-mail) and "password" to "/prod/account/v2/userpassauth" answers a token that the
/// directory issues, as the desktop launch hands it over. Each account signs in with its name in lower case at
/// "edition.invalid" and the one password of the edition. A wrong e-mail or password is refused with 403 and the
/// service's error record, and an account added as outdated with 426 and the code 1210000, as the service refuses an
/// app too old for it. A post of the new-account form's JSON ("username", "password", "ScreenName") to
/// "/prod/account/v2/createaccount" adds an account that signs in with that e-mail and password and answers its token;
/// an e-mail that an account holds already is refused with 409 and the code 303, and a screen name that one holds, in
/// any letter case, with 409 and the service's text. Every other request is answered 404.
class EditionAccountService {
public:
    static constexpr const char* Path = "/prod";
    static constexpr const char* SignInPath = "/prod/account/v2/userpassauth";
    static constexpr const char* NewAccountPath = "/prod/account/v2/createaccount";
    /// The password of every account of the edition.
    static constexpr const char* Password = "lantern1";
    /// The code of the error record with which the service refuses an app too old for it.
    static constexpr int OutdatedClient = 1210000;
    /// The code of the error record with which the service refuses a new account whose e-mail is held already.
    static constexpr int EmailHeld = 303;
    /// The text with which it refuses a screen name that is held already.
    static constexpr const char* ScreenNameTaken = "That screen name is taken.";

    /// The e-mail with which the account of that name signs in.
    static std::string EmailOf(const std::string& name);

    EditionAccountService(EditionDirectory& directory, ServerTls tls);

    /// An account that signs in with `EmailOf` its name and `Password`.
    void Add(const core::AccountID& account, const std::string& name);
    /// One whose sign-in with the right password is refused as from an app too old for the service.
    void AddOutdated(const std::string& name);

    /// The service's `PlatformAuthURL`, without a slash at the end.
    std::string Url() const { return server.Url(Path); }
    std::vector<ReceivedRequest> Requests() const { return server.Requests(); }

private:
    struct Account {
        core::AccountID id;
        std::string name;
        bool outdated = false;
        std::string password = Password;
    };

    HttpAnswer answer(const ReceivedRequest& request);
    HttpAnswer signIn(const ReceivedRequest& request);
    HttpAnswer createAccount(const ReceivedRequest& request);

    EditionDirectory& directory;
    mutable std::mutex mutex;
    /// By e-mail. Guarded by `mutex`.
    std::map<std::string, Account> accounts;
    /// Declared last: its threads use the accounts.
    HttpServer server;
};

}  // namespace kvr::testing
