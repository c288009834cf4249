#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "e2e/edition_window.h"
#include "support/engine/http_server.h"

namespace kvr::testing {

/// Uses a control of the screen: by a tap, or by keys towards it and Return.
using Press = std::function<void(const std::string&)>;
/// Waits until the screen is still with the control that shows it is there, and leaves its picture under the stage's
/// name.
using See = std::function<void(const std::string& stage, const std::string& control)>;

/// Sets the value of that key in the package's configuration, which holds the key already.
void SetConfiguration(const std::filesystem::path& package, const std::string& key, const std::string& value);

/// The news service of the walks on loopback: a feed of this game, a notice of the spring fair, a new card and the
/// revised rules, in English, German and French, with pictures drawn from the game's own art.
class NewsService {
public:
    NewsService();

    /// Points the package's news and their pictures here.
    void Configure(const std::filesystem::path& package) const;

private:
    HttpAnswer answer(const ReceivedRequest& request) const;

    const std::map<std::string, std::string> pictures;
    /// Declared last: its threads use the pictures.
    HttpServer server{[this](const ReceivedRequest& request) { return answer(request); }};
};

/// The platform's notification service on loopback: it holds the notifications pushed for an account and lists them
/// to each "get" whose platform token names that account, until they are acknowledged.
class HeldNotifications {
public:
    /// The id of the notification that `ResignedGame` makes.
    static constexpr const char* NoticeID = "6f1c2a40-0000-4000-8000-00000000a5e1";

    /// A resigned game of the player's, as the service lists it: its message is text inside the entry.
    static std::string ResignedGame(const std::string& opponent);

    /// Holds `notice`, a notification as the service lists it, for the account with that id.
    void Push(const std::string& account, const std::string& notice);

    std::string Url() const { return server.Url("/notifications/v1/"); }
    std::vector<ReceivedRequest> Requests() const { return server.Requests(); }
    /// What the service was asked, with the token that each request carried.
    std::string Heard() const;

private:
    HttpAnswer answer(const ReceivedRequest& request);

    std::mutex mutex;
    std::map<std::string, std::vector<std::string>> held;
    HttpServer server{[this](const ReceivedRequest& request) { return answer(request); }};
};

/// The platform's scoreboard service on loopback: the game's board and the overall one, the ranks round the player and
/// the player's friends, each with rows whose names run long.
class Scoreboards {
public:
    /// Points the package's scoreboards here.
    void Configure(const std::filesystem::path& package) const;

    std::vector<ReceivedRequest> Requests() const { return server.Requests(); }

private:
    HttpServer server{[](const ReceivedRequest& request) { return answer(request); }};

    static HttpAnswer answer(const ReceivedRequest& request);
};

/// The account menus of the test edition's app walked in its window from the main menu on, by taps or by keys: each
/// way ends where it began, and each screen leaves a picture of its own.
class AccountWalk {
public:
    explicit AccountWalk(EditionWindow& window) : window(window) {}

    /// The back key, which each of these screens takes as its Back button.
    void Back();
    /// Leaves the screen's picture, and fails the test the first time that the app complains by it.
    void Look(const std::string& screen);

    /// Signed out: the sign-in form, its forgotten password and new account, then `Common`.
    void SignedOut(const Press& press, const std::string& pass);
    /// Signed in or not: the rules from the bar's corner, the news with a page and the notice, the feedback and the
    /// licence. The news come from a `NewsService`.
    void Common(const Press& press, const std::string& pass);
    /// Signed in: the friend list with removing and inviting a friend and adding one, play with friends, the lobby
    /// with its chat and its casual queue, `Common`, the tray, changing the password and signing out's question.
    void SignedIn(const Press& press, const std::string& pass);
    /// The password that a locked game of the lobby asks for, from the main menu back to it; the servers list the
    /// game when started with "--locked-game".
    void LockedGame(const Press& press, const std::string& pass);
    /// The boards from the rankings, with the rows that a `Scoreboards` gives, and back to the rankings and home.
    void Leaderboards(const Scoreboards& service, const Press& press, const std::string& pass);
    /// A notification pushed for the account shows its pop-up at the next poll, and goes when dismissed.
    void Notification(HeldNotifications& notifications, const std::string& account, const Press& press,
                      const std::string& pass);

private:
    EditionWindow& window;
    int complained = 0;
};

/// Signed in, the platform's own lobby from its landing: its open games, and the form that creates one; it ends on the
/// landing again.
void WalkThePlatformLobby(EditionWindow& window, const Press& press, const See& see);

}  // namespace kvr::testing
