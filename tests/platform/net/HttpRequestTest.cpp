// The HTTP client against real servers on loopback: plain and TLS, one that refuses, one that never
// answers, hostile ones (endless headers or bodies, a trickle, redirects) that must fail the request
// within its caps and deadline, and replies reaching a timed routine on the main thread.
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/net/HttpRequest.h"
#include "support/BoundedWait.h"
#include "support/EngineFixture.h"
#include "support/RawServer.h"
#include "support/SilentServer.h"
#include "support/TempDir.h"

namespace pellora {
namespace {

using namespace std::chrono_literals;

// A loopback server on a free port, answering in its own thread until destroyed.
template <typename ServerT>
class LoopbackServer {
public:
    // The arguments go straight to the server's own constructor: none for a plain httplib::Server,
    // the certificate and key paths for an httplib::SSLServer.
    template <typename... A>
    explicit LoopbackServer(A&&... args) : server(std::forward<A>(args)...) {}
    // Binding happens on the calling thread, so the port is known when this returns and Url can be
    // used at once; only the accept loop runs in the new thread. Register handlers before calling
    // this, because that thread reads them. A failed ASSERT_GT leaves only this function, with no
    // thread started.
    void Start() {
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        thread = std::thread([this] { server.listen_after_bind(); });
    }
    // The thread works on this object's server, so it has to end before the members go, and
    // destroying a thread that is still joinable would terminate the program. It is not joinable
    // when Start was never called or its bind failed.
    ~LoopbackServer() {
        server.stop();
        if (thread.joinable()) thread.join();
    }
    // Meaningful only after Start, as the port is 0 until then. The path has to bring its own
    // leading slash.
    std::string Url(const std::string& scheme, const std::string& path) const {
        return scheme + "://127.0.0.1:" + std::to_string(port) + path;
    }
    ServerT server;
    int port = 0;
    std::thread thread;
};

using test::SilentServer;

// A port nobody listens on.
int ClosedPort() {
    // Lets a short-lived server find a free port number; the number is copied out before s is
    // destroyed.
    SilentServer s;
    return s.port;  // closed again when s goes
}

void AddLoginCheck(httplib::Server& server) {
    // Echoes the query parameter v, so a test can tell that its query string arrived: v=7 gives
    // {"data":false,"q":"7"}, and a missing v gives an empty q. The value is pasted in without
    // JSON escaping, so pass only plain text.
    server.Get("/api/open/force_login", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(R"({"data":false,"q":")" + req.get_param_value("v") + "\"}", "application/json");
    });
    // A reply that is complete but has a failing status, to tell a protocol error from a lost
    // connection.
    server.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
        res.status = 503;
        res.set_content("busy", "text/plain");
    });
}

class HttpRequestTest : public test::EngineTest {
protected:
    // Waits for the worker, then runs one frame, whose start hands the result to the main thread.
    void Finish(const std::shared_ptr<HttpRequest>& request, std::chrono::milliseconds limit = 5000ms) {
        // A failed ASSERT here leaves only Finish; the calling test goes on to its own checks. The
        // limit has to be longer than the request's own deadline, or this gives up before the
        // request does.
        ASSERT_TRUE(request->WaitForTransfer(limit)) << request->url();
        Frames(1);
        ASSERT_TRUE(request->isDone());
    }
};

TEST_F(HttpRequestTest, AReplyReachesTheMainThreadAtAFrameStart) {
    LoopbackServer<httplib::Server> http;
    AddLoginCheck(http.server);
    http.Start();
    auto request = HttpRequest::Get(http.Url("http", "/api/open/force_login?v=7"));
    EXPECT_FALSE(request->isDone());
    request->SendWebRequest();
    request->SendWebRequest();  // once only
    ASSERT_TRUE(request->WaitForTransfer(5s));
    EXPECT_FALSE(request->isDone());  // finished on the worker, not yet handed over
    // The result is held back together with isDone, so main-thread code cannot see an outcome
    // halfway through a frame.
    EXPECT_EQ(request->result(), HttpRequest::Result::InProgress);
    Frames(1);
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->result(), HttpRequest::Result::Success);
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->text(), R"({"data":false,"q":"7"})");
    EXPECT_EQ(request->error(), "");
}

struct Waiter : Behaviour {
    std::shared_ptr<HttpRequest> request;
    std::string body;
    bool done = false;
    // The request must be set before the routine starts, since its first line uses it. The test
    // waits for the transfer without running a frame after StartCoroutine, so it relies on the
    // send happening before the first suspension.
    Routine Wait() {
        request->SendWebRequest();
        co_await WaitUntil([this] { return request->isDone(); });
        body = request->text();
        done = true;
    }
};

TEST_F(HttpRequestTest, ATimedRoutineWaitsForTheReply) {
    LoopbackServer<httplib::Server> http;
    AddLoginCheck(http.server);
    http.Start();
    auto* waiter = GameObject::Create("Login")->AddComponent<Waiter>();
    waiter->request = HttpRequest::Get(http.Url("http", "/api/open/force_login"));
    waiter->StartCoroutine(waiter->Wait());
    ASSERT_TRUE(waiter->request->WaitForTransfer(5s));
    // The transfer is over, but no frame has run since, so isDone is still false and the routine
    // stays suspended.
    EXPECT_FALSE(waiter->done);
    Frames(1);  // delivered at the frame start, seen by the routine in the same frame
    EXPECT_TRUE(waiter->done);
    EXPECT_EQ(waiter->body, R"({"data":false,"q":""})");
}

TEST_F(HttpRequestTest, FailuresAreReportedAsFailures) {
    LoopbackServer<httplib::Server> http;
    AddLoginCheck(http.server);
    http.Start();
    struct Case {
        std::string url;
        HttpRequest::Result result;
        int code;
    };
    // Two families: a server that answered badly gives ProtocolError with its status, while no
    // usable answer gives ConnectionError with code 0. The last three never name a usable server
    // (a foreign scheme, no scheme, an empty host), yet they must end through the same wait and
    // frame as the others rather than fail in Get or SendWebRequest.
    const Case cases[] = {
        {http.Url("http", "/broken"), HttpRequest::Result::ProtocolError, 503},
        {http.Url("http", "/nothing-here"), HttpRequest::Result::ProtocolError, 404},
        {"http://127.0.0.1:" + std::to_string(ClosedPort()) + "/api/open/force_login",
         HttpRequest::Result::ConnectionError, 0},
        {"ftp://127.0.0.1/api", HttpRequest::Result::ConnectionError, 0},
        {"127.0.0.1/api/open/force_login", HttpRequest::Result::ConnectionError, 0},
        {"http:///api", HttpRequest::Result::ConnectionError, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        auto request = HttpRequest::Get(c.url);
        request->SendWebRequest();
        Finish(request);
        EXPECT_EQ(request->result(), c.result);
        EXPECT_EQ(request->responseCode(), c.code);
        EXPECT_NE(request->error(), "");
    }
}

TEST_F(HttpRequestTest, ASilentServerFailsTheRequestAtItsDeadline) {
    SilentServer silent;
    HttpRequest::Options options;
    options.timeout = 300ms;
    auto request = HttpRequest::Get(
        "http://127.0.0.1:" + std::to_string(silent.port) + "/api/open/force_login", options);
    request->SendWebRequest();
    // Ten seconds is only slack for a slow machine; the request should end after about 300 ms.
    Finish(request, 10s);
    EXPECT_EQ(request->result(), HttpRequest::Result::ConnectionError);
    EXPECT_EQ(request->responseCode(), 0);
    EXPECT_EQ(request->error(), "the request is over its deadline of 300 ms");
}

// A window's frame never waits for the network: a transfer still under way is simply not done yet.
TEST_F(HttpRequestTest, AWindowFrameNeverWaitsForATransfer) {
    SilentServer silent;
    HttpRequest::Options options;
    options.timeout = 3s;
    auto request = HttpRequest::Get(silent.Origin() + "/api/open/force_login", options);
    request->SendWebRequest();
    // If a frame blocked until the transfer ended, the 3 s deadline would have failed the request
    // by now and isDone would be true. The check below therefore catches a blocking frame without
    // measuring time.
    Frames(3);
    EXPECT_FALSE(request->isDone());
}

// The ids of this process's threads.
std::set<std::string> ThreadsOfThisProcess() {
    // Linux lists each thread of a process as a directory named by its id under /proc/self/task.
    // The result is a snapshot, and threads may start or end right after it.
    std::set<std::string> ids;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        ids.insert(task.path().filename());
    return ids;
}

// The worker's own connection error, when it comes after the deadline, reads as the deadline (the
// same as when the main thread's check ends the request first).
TEST_F(HttpRequestTest, AWorkersConnectionErrorAfterTheDeadlineIsTheDeadline) {
    SilentServer silent;
    HttpRequest::Options options;
    options.timeout = 100ms;
    auto request = HttpRequest::Get(silent.Origin() + "/api/open/force_login", options);
    // Taken before the send, so that whatever is new afterwards belongs to the request.
    const std::set<std::string> before = ThreadsOfThisProcess();
    request->SendWebRequest();
    std::set<std::string> workers;
    // set_difference needs both ranges sorted, which std::set guarantees.
    std::ranges::set_difference(ThreadsOfThisProcess(), before, std::inserter(workers, workers.end()));
    // The silent server keeps the worker busy until about the deadline, so it should still be
    // alive here. With an empty set the wait below would succeed at once and prove nothing.
    ASSERT_FALSE(workers.empty());
    // Nothing on this thread may end it first: wait for the worker to be gone.
    ASSERT_TRUE(test::WaitUntil(
        [&] {
            const auto now = ThreadsOfThisProcess();
            return std::ranges::none_of(workers, [&](const std::string& id) { return now.contains(id); });
        },
        [] {}, 1'000'000));
    // The first frame since the send: by now the worker has ended on its own, so the error checked
    // below is the one it left.
    Finish(request);
    EXPECT_EQ(request->result(), HttpRequest::Result::ConnectionError);
    EXPECT_EQ(request->responseCode(), 0);
    EXPECT_EQ(request->error(), "the request is over its deadline of 100 ms");
}

TEST_F(HttpRequestTest, OneDeadlineBoundsAServerThatTricklesItsReply) {
    // Each byte comes well within the deadline, so only a deadline over the whole request ends it.
    std::atomic<int> connection{-1};
    test::RawServer server([&](test::RawServer& s, int fd) {
        test::RawServer::ReadRequest(fd);
        // The header line is left without its line break, so the client has to go on reading for
        // the end of the headers.
        s.Send(fd, "HTTP/1.1 200 OK\r\nX-Slow: ");
        // Published only after the head is sent, so the test thread's bytes cannot get in front of
        // it.
        connection = fd;
        s.BlockUntilStopped();
    });
    HttpRequest::Options options;
    options.timeout = 300ms;
    auto request = HttpRequest::Get(server.Url(), options);
    request->SendWebRequest();
    int bytes = 0;
    // The 20 ms wait also sets the pace of the trickle: about 15 bytes fit into the 300 ms
    // deadline, while 500 bytes mean at least some 10 s of waiting.
    while (!request->WaitForTransfer(20ms)) {
        ASSERT_LT(bytes, 500) << "still waiting after 500 trickled bytes";
        // The descriptor is -1 until the handler has sent the head, and only bytes actually sent
        // are counted. The final check on bytes thus shows that the deadline struck during a
        // trickle, not before one began.
        if (int fd = connection; fd >= 0 && server.Send(fd, "x")) ++bytes;
    }
    Frames(1);
    EXPECT_EQ(request->result(), HttpRequest::Result::ConnectionError);
    EXPECT_EQ(request->error(), "the request is over its deadline of 300 ms");
    EXPECT_GT(bytes, 0);
}

// "X-Pad: aaa...\r\n" of `bytes` bytes, its line break included.
std::string HeaderLine(std::size_t bytes) {
    // The 9 is the 7 characters of "X-Pad: " plus the 2 of the line break, so 8193 gives 8184
    // letters. The size must be at least 9, or the unsigned subtraction wraps round.
    return "X-Pad: " + std::string(bytes - 9, 'a') + "\r\n";
}

TEST_F(HttpRequestTest, RepliesOverTheSizeCapsFailTheRequest) {
    const std::string kOk = "HTTP/1.1 200 OK\r\n";
    struct Case {
        const char* name;
        std::function<void(test::RawServer&, int)> reply;
        HttpRequest::Result result;
        const char* error;
    };
    // Sends the head, then the same block over and over until a send fails, which is how it learns
    // that the client has gone. The block is made of whole units, so repeating it keeps the
    // framing valid: 22-byte chunks fill it with 2979 units, 65538 bytes.
    auto forever = [](test::RawServer& s, int fd, const std::string& head, const std::string& unit) {
        if (!s.Send(fd, head)) return;
        std::string block;
        while (block.size() < 65536) block += unit;
        while (s.Send(fd, block)) {
        }
    };
    // The expected error text tells which cap was hit, not just that one was. Endless 25-byte
    // lines can only break the cap on all headers together, while a single endless line meets the
    // smaller line cap first.
    const Case cases[] = {
        {"endless header lines", [&](auto& s, int fd) { forever(s, fd, kOk, "X-Pad: aaaaaaaaaaaaaaaa\r\n"); },
         HttpRequest::Result::DataProcessingError, "the reply headers are over 16384 bytes"},
        {"one endless header line", [&](auto& s, int fd) { forever(s, fd, kOk + "X-Pad: ", "a"); },
         HttpRequest::Result::DataProcessingError, "a reply header line is over 8192 bytes"},
        // One line over the reader's own limit, well inside the headers' cap: the cap, not a read error.
        {"one header line over its cap",
         [&](auto& s, int fd) { s.Send(fd, kOk + HeaderLine(8193) + "Content-Length: 2\r\n\r\nok"); },
         HttpRequest::Result::DataProcessingError, "a reply header line is over 8192 bytes"},
        {"one header line of exactly its cap",
         [&](auto& s, int fd) { s.Send(fd, kOk + HeaderLine(8192) + "Content-Length: 2\r\n\r\nok"); },
         HttpRequest::Result::Success, ""},
        {"endless chunked body",
         [&](auto& s, int fd) {
             // Each chunk carries 16 bytes, written as 10 in hexadecimal, and no total is
             // announced, so the client has to count. 4096 chunks make exactly 65536 bytes, and
             // the next one goes over.
             forever(s, fd, kOk + "Transfer-Encoding: chunked\r\n\r\n", "10\r\n0123456789abcdef\r\n");
         },
         HttpRequest::Result::DataProcessingError, "the reply body is over 65536 bytes"},
        {"4 GB body",
         [&](auto& s, int fd) { forever(s, fd, kOk + "Content-Length: 4294967296\r\n\r\n", "x"); },
         HttpRequest::Result::DataProcessingError, "the reply body is over 65536 bytes"},
        // Not a 2xx: a failure as soon as its status is read, whatever its body (never read).
        {"a 404 with an endless body",
         [&](auto& s, int fd) {
             forever(s, fd, "HTTP/1.1 404 Not Found\r\nContent-Length: 4294967296\r\n\r\n", "x");
         },
         HttpRequest::Result::ProtocolError, "HTTP status 404"},
        {"a 302 with an endless body",
         [&](auto& s, int fd) {
             // The location leads back to this same server, so a client that followed it would
             // meet the same reply again.
             forever(s, fd, "HTTP/1.1 302 Found\r\nLocation: /\r\nContent-Length: 4294967296\r\n\r\n", "x");
         },
         HttpRequest::Result::ProtocolError, "HTTP status 302"},
        {"body of exactly the cap",
         [&](auto& s, int fd) {
             // The cap is inclusive: 65536 bytes pass.
             s.Send(fd, kOk + "Content-Length: 65536\r\n\r\n" + std::string(65536, 'x'));
         },
         HttpRequest::Result::Success, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::RawServer server([&](test::RawServer& s, int fd) {
            // The request is read before replying, because closing a socket with unread input can
            // reset the connection and lose the reply.
            test::RawServer::ReadRequest(fd);
            c.reply(s, fd);
        });
        auto request = HttpRequest::Get(server.Url());
        request->SendWebRequest();
        Finish(request, 10s);
        EXPECT_EQ(request->result(), c.result);
        EXPECT_EQ(request->error(), c.error);
        EXPECT_LE(request->text().size(), HttpRequest::kMaxBodyBytes);
        // The client stopped reading: the server got no further than the socket buffers allow.
        EXPECT_LT(server.sent.load(), 64u << 20);
    }
}

TEST_F(HttpRequestTest, RedirectsAreNotFollowedAndFailTheRequest) {
    LoopbackServer<httplib::Server> http;
    // The redirects' target really exists, so following one would give a 200 with a JSON body
    // instead of a quiet failure.
    AddLoginCheck(http.server);
    for (int status : {301, 302, 307}) {
        http.server.Get("/moved" + std::to_string(status),
                        [status](const httplib::Request&, httplib::Response& res) {
                            res.status = status;
                            res.set_header("Location", "/api/open/force_login");
                            // The redirect's own body is empty, so any text in the result could
                            // only have come from the target.
                            res.set_content("", "text/plain");
                        });
    }
    http.Start();
    for (int status : {301, 302, 307}) {
        auto request = HttpRequest::Get(http.Url("http", "/moved" + std::to_string(status)));
        request->SendWebRequest();
        Finish(request);
        EXPECT_EQ(request->result(), HttpRequest::Result::ProtocolError) << status;
        EXPECT_EQ(request->responseCode(), status);
        EXPECT_EQ(request->text(), "") << "the redirect's target was fetched";
    }
}

// A self-signed certificate for 127.0.0.1, written as PEM files.
void WriteSelfSignedCertificate(const std::string& certFile, const std::string& keyFile) {
    EVP_PKEY* key = EVP_RSA_gen(2048);
    X509* cert = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from a minute ago, so a small clock difference does not make it "not yet valid", until
    // an hour from now.
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    // Issuer equal to subject is what makes it self-issued. The name is copied, so it has to be
    // filled in first.
    X509_set_issuer_name(cert, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    // The URLs use an IP address as host, and certificate checks match that against an IP entry of
    // the alternative names, not a DNS one.
    X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "IP:127.0.0.1");
    X509_add_ext(cert, san, -1);
    X509_EXTENSION_free(san);
    // Marked as an authority so that the certificate can act as its own trust anchor when a client
    // is given it as its CA file.
    X509_EXTENSION* basic = X509V3_EXT_conf_nid(nullptr, &ctx, NID_basic_constraints, "critical,CA:TRUE");
    X509_add_ext(cert, basic, -1);
    X509_EXTENSION_free(basic);
    // Signed last, because the signature covers every field and extension set above; a later
    // change would make it invalid.
    X509_sign(cert, key, EVP_sha256());
    FILE* c = std::fopen(certFile.c_str(), "wb");
    PEM_write_X509(c, cert);
    std::fclose(c);
    FILE* k = std::fopen(keyFile.c_str(), "wb");
    // No cipher is given, so the key is written unencrypted and the server can load it without a
    // password.
    PEM_write_PrivateKey(k, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(k);
    X509_free(cert);
    EVP_PKEY_free(key);
}

TEST_F(HttpRequestTest, HttpsVerifiesTheServerCertificate) {
    test::TempDir dir("pellora-tls");
    std::string cert = (dir.path() / "cert.pem").string(), key = (dir.path() / "key.pem").string();
    WriteSelfSignedCertificate(cert, key);
    LoopbackServer<httplib::SSLServer> https(cert.c_str(), key.c_str());
    // False when the certificate or key could not be loaded; stopping here keeps that from looking
    // like a client failure.
    ASSERT_TRUE(https.server.is_valid());
    AddLoginCheck(https.server);
    https.Start();

    HttpRequest::Options trusted;
    // The self-signed certificate is its own issuer, so naming it as the CA file is enough for the
    // chain to verify.
    trusted.caCertFile = cert;
    auto ok = HttpRequest::Get(https.Url("https", "/api/open/force_login"), trusted);
    ok->SendWebRequest();
    Finish(ok);
    EXPECT_EQ(ok->result(), HttpRequest::Result::Success);
    EXPECT_EQ(ok->text(), R"({"data":false,"q":""})");

    // Not in the system's trust store: refused, not read.
    auto refused = HttpRequest::Get(https.Url("https", "/api/open/force_login"));
    refused->SendWebRequest();
    Finish(refused);
    EXPECT_EQ(refused->result(), HttpRequest::Result::ConnectionError);
    EXPECT_EQ(refused->text(), "");
}

}  // namespace
}  // namespace pellora
