// One transfer on the calling thread: what it refuses before connecting, and that its own waits end
// at its deadline (the worker of a request must not stay blocked once the request has failed).
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>

#include "platform/net/HttpTransfer.h"
#include "support/SilentServer.h"

namespace pellora {
namespace {

using namespace std::chrono_literals;
using Kind = HttpTransferOutcome::Kind;

HttpTransferLimits Within(std::chrono::milliseconds time) {
    HttpTransferLimits limits;
    limits.deadline = std::chrono::steady_clock::now() + time;
    return limits;
}

TEST(HttpTransfer, AddressesItCannotUseFailWithTheirReason) {
    struct Case {
        std::string url;
        std::string error;
    };
    const Case cases[] = {
        {"http://127.0.0.1:65536/", "bad port in http://127.0.0.1:65536/"},
        {"http://127.0.0.1:0/", "bad port in http://127.0.0.1:0/"},
        {"http://127.0.0.1:/", "bad port in http://127.0.0.1:/"},
        {"http://u@127.0.0.1/", "user names in URLs are not supported: http://u@127.0.0.1/"},
        {"http://u:p@127.0.0.1:80/x", "user names in URLs are not supported: http://u:p@127.0.0.1:80/x"},
        {"http://[::1/", "unclosed IPv6 address in http://[::1/"},
    };
    for (const Case& c : cases) {
        const HttpTransferOutcome out = HttpTransfer::Get(c.url, Within(5s));
        EXPECT_EQ(out.kind, Kind::ConnectionError) << c.url;
        EXPECT_EQ(out.error, c.error);
    }
}

TEST(HttpTransfer, AgainstASilentServerItReturnsByItsDeadlineOnItsOwn) {
    test::SilentServer silent;
    const HttpTransferLimits limits = Within(200ms);
    auto transfer =
        std::async(std::launch::async, [&] { return HttpTransfer::Get(silent.Origin() + "/", limits); });
    // Far past the deadline, far short of any fixed wait of a minute.
    ASSERT_EQ(transfer.wait_for(20s), std::future_status::ready) << "still waiting long after its deadline";
    const HttpTransferOutcome out = transfer.get();
    EXPECT_EQ(out.kind, Kind::ConnectionError);
    EXPECT_EQ(out.error, "the request is over its deadline");
}

}  // namespace
}  // namespace pellora
