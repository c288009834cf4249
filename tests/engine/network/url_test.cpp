#include "engine/network/url.h"

#include <gtest/gtest.h>

namespace kvr::engine {
namespace {

/// What an address is taken apart into, or "none" when it is refused.
std::string describe(const std::optional<Url>& url) {
    if (!url) return "none";
    return url->text + " | " + url->scheme + " " + url->host + " " + std::to_string(url->port) + " " + url->target +
           " | " + url->Authority();
}

struct Sample {
    std::string_view text;
    std::string_view expected;
};

TEST(Url, TakesApartWhatServersAreReachedAt) {
    const Sample samples[] = {
        {"http://example.com", "http://example.com/ | http example.com 80 / | example.com"},
        {"HTTP://Example.COM/A/b?Q=1#Frag",
         "http://Example.COM/A/b?Q=1#Frag | http example.com 80 /A/b?Q=1 | example.com"},
        {"https://example.com:443/", "https://example.com:443/ | https example.com 443 / | example.com"},
        {"WSS://host.test:9/socket", "wss://host.test:9/socket | wss host.test 9 /socket | host.test:9"},
        {"ws://host.test", "ws://host.test/ | ws host.test 80 / | host.test"},
        {"ftp://host.test/file", "ftp://host.test/file | ftp host.test 80 /file | host.test"},
        {"http://h.test:0080/", "http://h.test:80/ | http h.test 80 / | h.test"},
        {"http://h.test:/x", "http://h.test/x | http h.test 80 /x | h.test"},
        {"http://h.test:65535/", "http://h.test:65535/ | http h.test 65535 / | h.test:65535"},
        // IPv6 in brackets, a zone left out of the host as the "Host" header must; IPv4 in any form written one way.
        {"http://[::1]:8080/p", "http://[::1]:8080/p | http ::1 8080 /p | [::1]:8080"},
        {"http://[FE80::A%25eth0]/", "http://[FE80::A%25eth0]/ | http fe80::a 80 / | [fe80::a]"},
        {"http://[::1%eth0]/", "http://[::1%25eth0]/ | http ::1 80 / | [::1]"},
        {"http://0x7f.1/x", "http://127.0.0.1/x | http 127.0.0.1 80 /x | 127.0.0.1"},
        {"http://2130706433/", "http://127.0.0.1/ | http 127.0.0.1 80 / | 127.0.0.1"},
        {"http://999.1.1.1/", "http://999.1.1.1/ | http 999.1.1.1 80 / | 999.1.1.1"},
        // A user part has no say in the host; escapes in a host are decoded.
        {"http://user:pass@host.test/p", "http://user:pass@host.test/p | http host.test 80 /p | host.test"},
        {"http://good.test:8080@other.test/", "http://good.test:8080@other.test/ | http other.test 80 / | other.test"},
        {"http://good.test\\@other.test/", "http://good.test%5C@other.test/ | http other.test 80 / | other.test"},
        {"http://good.test#@other.test/", "http://good.test/#@other.test/ | http good.test 80 / | good.test"},
        {"http://ho%73t.test/", "http://host.test/ | http host.test 80 / | host.test"},
        {"http://hôst.test/", "http://hôst.test/ | http hôst.test 80 / | hôst.test"},
        // What no address holds is escaped; escapes there are kept, even broken ones.
        {"http://h.test/a b?q=a b&r=é",
         "http://h.test/a%20b?q=a%20b&r=%C3%A9 | http h.test 80 /a%20b?q=a%20b&r=%C3%A9 | h.test"},
        {"http://h.test/<>\"\\^`|\r\n",
         "http://h.test/%3C%3E%22%5C%5E%60%7C%0D%0A | http h.test 80 /%3C%3E%22%5C%5E%60%7C%0D%0A | h.test"},
        {"http://h.test/%zz?q=%", "http://h.test/%zz?q=% | http h.test 80 /%zz?q=% | h.test"},
        // Dot segments go from the path alone; empty queries and fragments go.
        {"http://h.test/a/./b/../../../c", "http://h.test/c | http h.test 80 /c | h.test"},
        {"http://h.test/a/.b/..c/%2e%2e", "http://h.test/a/.b/..c/%2e%2e | http h.test 80 /a/.b/..c/%2e%2e | h.test"},
        {"http://h.test/p?a/../b#x", "http://h.test/p?a/../b#x | http h.test 80 /p?a/../b | h.test"},
        {"http://h.test/p?#", "http://h.test/p | http h.test 80 /p | h.test"},
        {"http://h.test?x=1", "http://h.test/?x=1 | http h.test 80 /?x=1 | h.test"},
        // Refused: no server, no scheme, a bad port or a bad host.
        {"http://", "none"},
        {"http:///p", "none"},
        {"http:/host.test/p", "none"},
        {"http:host.test", "none"},
        {"mailto:someone@host.test", "none"},
        {"file:///tmp/x", "none"},
        {"//host.test/p", "none"},
        {"/just/path", "none"},
        {" http://host.test/", "none"},
        {"1abc://host.test/", "none"},
        {"http://h.test:65536/", "none"},
        {"http://h.test:-1/", "none"},
        {"http://h.test:+80/", "none"},
        {"http://h.test:80:80/", "none"},
        {"http://ho st.test/", "none"},
        {"http://a%00b.test/", "none"},
        {"http://HOST.TEST%2Fevil/", "none"},
        {"http://a@b@c.test/", "none"},
        {"http://[::1/p", "none"},
        {"http://[::1]x/", "none"},
        {"http://[1::2::3]/", "none"},
        {"http://[v1.x]/", "none"},
        {"http://::1/", "none"},
    };
    for (const auto& [text, expected] : samples) EXPECT_EQ(describe(Url::Parse(text)), expected) << text;
}

TEST(Url, ResolvesAReferenceAgainstItsBase) {
    const Url base = *Url::Parse("http://h.test:8080/a/b/c?q=1#top");
    const Sample samples[] = {
        {"d", "http://h.test:8080/a/b/d | http h.test 8080 /a/b/d | h.test:8080"},
        {"../d?y=1#f", "http://h.test:8080/a/d?y=1#f | http h.test 8080 /a/d?y=1 | h.test:8080"},
        {"../../../../d", "http://h.test:8080/d | http h.test 8080 /d | h.test:8080"},
        {"/x/./y/../z", "http://h.test:8080/x/z | http h.test 8080 /x/z | h.test:8080"},
        {".", "http://h.test:8080/a/b/ | http h.test 8080 /a/b/ | h.test:8080"},
        {"..", "http://h.test:8080/a/ | http h.test 8080 /a/ | h.test:8080"},
        {"?x=2", "http://h.test:8080/a/b/c?x=2 | http h.test 8080 /a/b/c?x=2 | h.test:8080"},
        {"#f", "http://h.test:8080/a/b/c?q=1#f | http h.test 8080 /a/b/c?q=1 | h.test:8080"},
        {"", "http://h.test:8080/a/b/c?q=1 | http h.test 8080 /a/b/c?q=1 | h.test:8080"},
        {"d e/é", "http://h.test:8080/a/b/d%20e/%C3%A9 | http h.test 8080 /a/b/d%20e/%C3%A9 | h.test:8080"},
        {"\\\\other.test\\x",
         "http://h.test:8080/a/b/%5C%5Cother.test%5Cx | http h.test 8080 /a/b/%5C%5Cother.test%5Cx | h.test:8080"},
        {"//other.test/e", "http://other.test/e | http other.test 80 /e | other.test"},
        {"//u@[::2]:99", "http://u@[::2]:99/ | http ::2 99 / | [::2]:99"},
        {"HTTPS://Other.TEST/e", "https://Other.TEST/e | https other.test 443 /e | other.test"},
        {"//", "none"},
        {"http:/x", "none"},
        {"https:x", "none"},
        {"javascript:alert(1)", "none"},
    };
    for (const auto& [reference, expected] : samples)
        EXPECT_EQ(describe(base.Resolve(reference)), expected) << reference;
}

TEST(Url, EscapesValuesForQueriesAndForms) {
    EXPECT_EQ(EscapeUrl("a b&c=d/é~*-_."), "a+b%26c%3Dd%2F%C3%A9%7E*-_.");
}

}  // namespace
}  // namespace kvr::engine
