#include <gmock/gmock.h>

#include <cstdlib>

#include "engine/crypto/openssl_library.h"
#include "engine/network/http/http_response.h"
#include "engine/network/sockets/resolver.h"
#include "engine/network/sockets/socket_error.h"
#include "engine/network/sockets/tls_stream.h"
#include "engine/network/sockets/web_socket_client.h"
#include "support/engine/mailbox.h"
#include "support/engine/web_socket_server.h"

namespace kvr::engine {
namespace {

using namespace std::chrono_literals;
using namespace kvr::testing;
using ::testing::HasSubstr;

/// Each client talks to a server of its own kind, and throws when it could not.
void ConnectHttps(const ServerTls& tls, const TlsOptions& options) {
    const HttpServer server(HttpAnswer{}, tls);
    HttpResponse::Fetch({.url = server.Url(), .tls = options});
}

void ConnectStream(const ServerTls& tls, const TlsOptions& options) {
    const LoopbackServer server([](Peer& peer) { peer.Stall(); }, tls);
    TlsStream().Connect({"127.0.0.1"}, server.Port(), {"127.0.0.1", options});
}

void ConnectWebSocket(const ServerTls& tls, const TlsOptions& options) {
    const WebSocketServer server(&WebSocketPeer::Echo, tls);
    Mailbox<std::string> outcome;
    WebSocketClient client(server.Url(), {options});
    client.Connect([&](const std::exception_ptr& failure) { outcome.Put(MessageOf(failure)); });
    if (const std::string failure = outcome.Take(); !failure.empty()) throw Exception(failure);
}

struct Client {
    const char* name;
    void (*connect)(const ServerTls&, const TlsOptions&);
};

class EveryTlsClient : public ::testing::TestWithParam<Client> {
protected:
    std::string verdict(const ServerTls& tls, const TlsOptions& options) {
        try {
            GetParam().connect(tls, options);
            return "accepted";
        } catch (const Exception& failure) {
            return failure.Message();
        }
    }

    TestAuthority authority;
};

TEST_P(EveryTlsClient, VerifiesChainNameValidityAndVersion) {
    const Identity good = authority.Issue();
    const std::pair<ServerTls, std::string> cases[] = {
        {{good}, "accepted"},
        {{authority.Issue({"other.invalid"})}, "issued for another name"},
        {{authority.Issue({.expired = true})}, "expired"},
        {{SelfSigned()}, "self-signed"},
        {{TestAuthority("Stranger").Issue()}, "issuer"},
        {{TestAuthority().Issue()}, "signature"},
        {{.identity = good, .obsolete = true}, "protocol"},
    };
    for (const auto& [tls, expected] : cases) EXPECT_THAT(verdict(tls, authority.Trusted()), HasSubstr(expected));
    EXPECT_THAT(verdict({good}, {}), HasSubstr("issuer"));
}

TEST_P(EveryTlsClient, RefusesARevokedCertificateButNotAnUnknownStatus) {
    const Identity identity = authority.Issue();
    TlsOptions options = authority.Trusted();
    options.checkRevocation = true;

    EXPECT_EQ(verdict({identity}, options), "accepted");
    EXPECT_EQ(verdict({.identity = identity, .stapledStatus = authority.StatusOf(identity, false)}, options),
              "accepted");
    EXPECT_THAT(verdict({.identity = identity, .stapledStatus = authority.StatusOf(identity, true)}, options),
                HasSubstr("revoked"));
}

TEST_P(EveryTlsClient, AValidatorSeesEveryProblemAndHasTheLastWord) {
    const Identity pinned = SelfSigned({"other.invalid", true});
    Mailbox<CertificateReport> reports;
    TlsOptions options = authority.Trusted();
    options.validateRemoteCertificate = [&](const CertificateReport& report) {
        reports.Put(report);
        return report.certificate == pinned.certificate;
    };

    EXPECT_EQ(verdict({pinned}, options), "accepted");
    const CertificateReport report = reports.Take();
    std::vector<std::string> problems;
    for (const ChainProblem& problem : report.chain.at(0).problems) problems.push_back(problem.Name());
    EXPECT_THAT(problems, ::testing::UnorderedElementsAre("UntrustedRoot", "NotTimeValid"));
    EXPECT_TRUE(report.nameMismatch);
    EXPECT_EQ(report.certificate.Issuer(), "CN=other.invalid");

    EXPECT_THAT(verdict({authority.Issue()}, options), HasSubstr("refused"));
    EXPECT_TRUE(reports.Take().IsTrusted());

    options.validateRemoteCertificate = [](const CertificateReport&) -> bool { throw Exception("validator broke"); };
    EXPECT_EQ(verdict({authority.Issue()}, options), "validator broke");
}

INSTANTIATE_TEST_SUITE_P(, EveryTlsClient,
                         ::testing::Values(Client{"Https", ConnectHttps}, Client{"Stream", ConnectStream},
                                           Client{"WebSocket", ConnectWebSocket}),
                         [](const auto& client) { return client.param.name; });

SocketError ErrorOf(const std::function<void()>& operation) {
    try {
        operation();
        return SocketError::Success;
    } catch (const SocketException& failure) {
        return static_cast<SocketError>(failure.ErrorCode);
    }
}

class TlsStreamTest : public ::testing::Test {
protected:
    void connect(const LoopbackServer& server) { stream.Connect({"127.0.0.1"}, server.Port(), options); }

    std::string read(std::size_t count) {
        std::string bytes(count, '\0');
        std::size_t filled = 0;
        while (const std::size_t more = stream.Read(std::span(bytes).subspan(filled))) filled += more;
        return bytes.substr(0, filled);
    }

    TestAuthority authority;
    ServerTls tls{authority.Issue({"game.invalid"})};
    TlsStream::Options options{"game.invalid", authority.Trusted()};
    TlsStream stream;
};

TEST_F(TlsStreamTest, TriesEachAddressAndReadsWhileAnotherThreadWrites) {
    const LoopbackServer server(
        [](Peer& peer) {
            for (;;) peer.Write(peer.ReadSome());
        },
        tls);
    std::vector<std::string> addresses = ResolveHost("localhost");
    addresses.insert(addresses.begin(), {"::1", "127.0.0.2"});
    stream.Connect(addresses, server.Port(), options);

    std::string sent;
    for (int i = 0; i < 8000; ++i) sent += std::to_string(i) + std::string(1000, '.');
    const std::jthread writer([&] { stream.Write(sent); });
    EXPECT_TRUE(read(sent.size()) == sent);
}

TEST_F(TlsStreamTest, ACutEndsReadingAndFailsWritingWithoutASignal) {
    const LoopbackServer server([](Peer& peer) { peer.Write("last words"); }, tls);
    connect(server);
    EXPECT_EQ(read(100), "last words");
    EXPECT_FALSE(stream.IsConnected());
    EXPECT_THAT(ErrorOf([&] {
                    for (;;) stream.Write("anyone?");
                }),
                ::testing::AnyOf(SocketError::Shutdown, SocketError::ConnectionReset));
}

TEST_F(TlsStreamTest, ClosingFromAnotherThreadFailsAPendingRead) {
    Mailbox<std::string> heard;
    const LoopbackServer server(
        [&](Peer& peer) {
            for (;;) heard.Put(peer.ReadSome());
        },
        tls);
    connect(server);
    const std::jthread closer([&] {
        heard.Take();
        stream.Close();
    });
    stream.Write("reading now");
    EXPECT_EQ(ErrorOf([&] { read(1); }), SocketError::Interrupted);
    EXPECT_EQ(ErrorOf([&] { stream.Write("late"); }), SocketError::Interrupted);
}

TEST_F(TlsStreamTest, ClosingFromAnotherThreadFailsAStalledHandshake) {
    const LoopbackServer server([&](Peer& peer) {
        peer.ReadSome();
        stream.Close();
        peer.Stall();
    });
    EXPECT_EQ(ErrorOf([&] { connect(server); }), SocketError::Interrupted);
}

TEST_F(TlsStreamTest, FailuresCarryTheFixedNumbers) {
    const ClosedPort closed;
    const LoopbackServer silent([](Peer& peer) { peer.Stall(); });
    const auto connectTo = [&](std::vector<std::string> addresses, int port) {
        return ErrorOf([&] { TlsStream().Connect(addresses, port, options); });
    };

    EXPECT_EQ(connectTo({"127.0.0.1"}, closed.Port()), SocketError::ConnectionRefused);
    EXPECT_EQ(connectTo({}, closed.Port()), SocketError::AddressNotAvailable);
    EXPECT_THROW(connectTo({"127.0.0.1"}, 65536), ArgumentOutOfRangeException);
    EXPECT_EQ(ErrorOf([&] { stream.Write("too early"); }), SocketError::NotConnected);
    EXPECT_EQ(ErrorOf([] { ResolveHost("not a host name.invalid"); }), SocketError::HostNotFound);
    options.connectTimeout = 50ms;
    EXPECT_EQ(connectTo({"127.0.0.1"}, silent.Port()), SocketError::TimedOut);
}

TEST(TlsLibrary, ThatCannotBeLoadedFailsTheHandshakeAndIsLoadedWhenItCan) {
    // In a process of its own, since once loaded it stays.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            OpenSslLibrary::SetName("libnectra-absent.so.0");
            const LoopbackServer plain([](Peer& peer) { peer.Stall(); });
            try {
                TlsStream().Connect({"127.0.0.1"}, plain.Port(), {"127.0.0.1"});
                std::_Exit(1);
            } catch (const AuthenticationException& failure) {
                if (failure.Message().find("cannot be loaded") == std::string::npos) std::_Exit(2);
            }

            OpenSslLibrary::SetName(OpenSslLibrary::DefaultName);
            const TestAuthority authority;
            const LoopbackServer secure([](Peer& peer) { peer.Write("hello"); }, ServerTls{authority.Issue()});
            TlsStream stream;
            stream.Connect({"127.0.0.1"}, secure.Port(), {"127.0.0.1", authority.Trusted()});
            std::string greeting(5, '\0');
            stream.Read(greeting);
            std::_Exit(greeting == "hello" ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "")
        << "1: connected without the library, 2: an unclear failure, 3: no greeting once loaded";
}

TEST_F(TlsStreamTest, OffersTheClientCertificateThatTheSelectorPicks) {
    tls.clientIssuer = authority.Root();
    const LoopbackServer server([](Peer& peer) { peer.Write(peer.ClientSubject()); }, tls);
    options.tls.clientCertificates = {SelfSigned({"stranger"}), authority.Issue({"player"})};
    options.tls.selectLocalCertificate = [](const ClientCertificateRequest& request) {
        EXPECT_THAT(request.acceptableIssuers, ::testing::ElementsAre("CN=Test Authority"));
        return request.localCertificates.back();
    };
    connect(server);
    EXPECT_EQ(read(100), "CN=player");
}

}  // namespace
}  // namespace kvr::engine
