// The devices service over HTTP against the scripted loopback server.
#include "LiveTestSupport.h"

#include "VornAPIKit/Live/LiveDevicesService.h"
#include "VornAPIKit/Models/DeviceRecords.h"
#include "VornAPIKit/Models/WireRecord.h"

#include <gtest/gtest.h>

#include <functional>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

// Members are built anew for each test, on top of the base fixture's server.
class LiveDevicesTest : public ScriptedServerTest {
protected:
    std::shared_ptr<LiveBackend> backend = liveBackend();
    // Declared after backend because its initialiser calls backend->devices(), and members are
    // initialised in declaration order.
    std::shared_ptr<DevicesService> devices = backend->devices();

    // Scripts the envelope the device "a b/c" answers its next RPC call with.
    void answerRpc(const char *envelope) { scriptRoutes(*server, {{rpcRoute, {200, envelope}}}); }
    // The escaped form of the device id below: the blank becomes %20 and the slash %2F, so the id
    // stays one path segment. Change both constants together.
    static inline const QString rpcRoute = QStringLiteral("/api/devices/a%20b%2Fc/rpc");
    static inline const QString device = QStringLiteral("a b/c");
};

// One table row: start the call, answer the route with status 200 and the given body, then compare
// what the server logged with sent.
struct DeviceCall {
    // Returns a task without a value, so that calls with different result types fit in one table.
    std::function<QCoro::Task<>(DevicesService &)> run;
    QString route;
    QByteArray answer;
    // A request without a body still ends in the separating blank, as in "GET /api/devices ".
    QString sent; // "METHOD path body"
};

// T is the result type and has to be named at the call, since only F can be deduced from the
// lambda.
template<typename T, typename F>
std::function<QCoro::Task<>(DevicesService &)> deviceCall(F call)
{
    // The lambda is captured by copy because the one passed in is a temporary that is gone before
    // the row runs. The service is only referenced, so it must outlive the task.
    return [call](DevicesService &s) { return awaitedFor<T>(call(s)); };
}

} // namespace

// Checks the outgoing side. The decoded results are dropped here, but every answer must still
// decode or the row fails.
TEST_F(LiveDevicesTest, EveryOperationSendsItsRequest)
{
    const QString rpc = rpcRoute;
    // Bodies are compared as text, so key order counts: readFile("/n", 4, 100) is expected as
    // length 100, offset 4, path "/n". The two numbers differ so that a swap would show. An absent
    // lifetime leaves ttl_secs out, while 120 sends it. tvStatus takes no parameters beyond the
    // device yet still sends an empty params object.
    const DeviceCall calls[] = {
        {deviceCall<QList<Device>>([](DevicesService &s) { return s.list(); }), "/api/devices", R"({"devices": []})",
         "GET /api/devices "},
        {deviceCall<std::optional<JSONValue>>(
             [](DevicesService &s) { return s.rpc("a b/c", "build", "run", JSONValue::object({{"n", 2}})); }),
         rpc, R"({"ok": true})", R"(POST /api/devices/a%20b%2Fc/rpc {"capability":"build","method":"run","params":{"n":2}})"},
        {deviceCall<DeviceListing>([](DevicesService &s) { return s.listFiles("a b/c", "/home/ann"); }), rpc,
         R"({"result": {"path": "/home/ann", "entries": []}})",
         R"(POST /api/devices/a%20b%2Fc/rpc {"capability":"fs","method":"list","params":{"path":"/home/ann"}})"},
        {deviceCall<QByteArray>([](DevicesService &s) { return s.readFile("a b/c", "/n", 4, 100); }), rpc,
         R"({"result": {"data": ""}})",
         R"(POST /api/devices/a%20b%2Fc/rpc {"capability":"fs","method":"read","params":{"length":100,"offset":4,"path":"/n"}})"},
        {deviceCall<ShellCapReply>([](DevicesService &s) { return s.mintShellCap("a b/c", "ann", std::nullopt); }),
         "/api/devices/a%20b%2Fc/shell-cap", R"({"cap": "c"})", R"(POST /api/devices/a%20b%2Fc/shell-cap {"sub":"ann"})"},
        {deviceCall<ShellCapReply>([](DevicesService &s) { return s.mintShellCap("a b/c", "ann", 120); }),
         "/api/devices/a%20b%2Fc/shell-cap", R"({"cap": "c"})", R"(POST /api/devices/a%20b%2Fc/shell-cap {"sub":"ann","ttl_secs":120})"},
        {deviceCall<DeviceTvSwitch>([](DevicesService &s) { return s.setTv("a b/c", true); }), "/api/devices/a%20b%2Fc/tv",
         R"({"ok": true, "use_as_tv": true})", R"(POST /api/devices/a%20b%2Fc/tv {"enabled":true})"},
        {deviceCall<std::optional<DeviceTvStatus>>([](DevicesService &s) { return s.tvStatus("a b/c"); }), rpc, R"({"result": null})",
         R"(POST /api/devices/a%20b%2Fc/rpc {"capability":"tv","method":"status","params":{}})"},
        {deviceCall<DeviceModelFits>([](DevicesService &s) { return s.modelFits("a b/c"); }), "/api/devices/a%20b%2Fc/model-fits",
         R"({"device_id": "a b/c", "profile": {}, "classes": []})", "GET /api/devices/a%20b%2Fc/model-fits "},
        {deviceCall<ModelInstallStart>([](DevicesService &s) { return s.installModel("a b/c", "dyra"); }), rpc,
         R"({"result": {"slug": "dyra", "started": true}})",
         R"(POST /api/devices/a%20b%2Fc/rpc {"capability":"infer","method":"install","params":{"slug":"dyra"}})"},
    };
    // The checks in this loop are non-fatal, so one wrong request does not hide the rows after it.
    for (const DeviceCall &call : calls) {
        SCOPED_TRACE(call.sent.toStdString());
        // Has to come before the call, which would otherwise meet the previous row's route and
        // answer.
        scriptRoutes(*server, {{call.route, {200, call.answer}}});
        // The member run creates the task; the free function run drives it to its end.
        run(call.run(*devices));
        // Comparing with a list of one also catches a request sent twice or an extra one beside
        // it.
        EXPECT_EQ(sentLines(*server), QStringList{call.sent});
        // An empty log would pass this loop unnoticed; the comparison above is what rules that
        // out.
        for (const JSONValue &request : server->requests())
            EXPECT_EQ(loggedHeader(request, "Authorization"), "Bearer a");
    }
}

TEST_F(LiveDevicesTest, AnswersDecodeIntoTheirRecords)
{
    // The second device sends capabilities as a string instead of a list. That is read as no
    // capabilities and does not fail the listing.
    scriptRoutes(*server, {{"/api/devices", {200, R"({"devices": [{"id": "d1", "platform": "Darwin", "seconds_since_seen": 4},
                                                                   {"id": "d2", "capabilities": "fs"}]})"}}});
    const QList<Device> listed = run(devices->list());
    // Fatal on purpose, because the lines below index both entries.
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed[0].flavor(), Device::Flavor::mac);
    // Online follows from the four seconds since the device was last seen.
    EXPECT_TRUE(listed[0].isOnline());
    EXPECT_TRUE(listed[1].capabilities.isEmpty());
    // An id of the wrong type is not forgiven as capabilities is: the number 2 fails the whole
    // list, although d1 is well formed.
    scriptRoutes(*server, {{"/api/devices", {200, R"({"devices": [{"id": "d1"}, {"id": 2}]})"}}});
    EXPECT_EQ(errorOf(devices->list()).kind(), VornError::Kind::decoding);

    scriptRoutes(*server, {{"/api/devices/d1/shell-cap",
                            {200, R"({"cap": "c", "relay": {"host": "r", "port": 443, "session_token": "s"}, "expires_at": 9})"}}});
    // Fields missing from the answer keep their empty values, here "", no value and an empty
    // container; only cap, relay and expires_at are filled.
    EXPECT_EQ(run(devices->mintShellCap("d1", "ann", std::nullopt)),
              (ShellCapReply{"c", "", std::nullopt, {}, ShellCapRelay{"r", 443, "s"}, 9}));

    // A round trip: the sample is written to wire form, served, and must decode to an equal
    // record, so a field lost in either direction shows up.
    scriptRoutes(*server, {{"/api/devices/d1/model-fits", {200, wireBytes(DeviceModelFits::memorySample("d1"))}}});
    EXPECT_EQ(run(devices->modelFits("d1")), DeviceModelFits::memorySample("d1"));

    // The status and the error string of the body both end up in the error.
    scriptRoutes(*server, {{"/api/devices/d1/tv", {404, R"({"error": "not_found"})"}}});
    EXPECT_EQ(errorOf(devices->setTv("d1", false)), VornError::rejected(404, "not_found"));
}

// A refusal takes both an ok of false and an error text. With either one missing, the call returns
// whatever result holds.
TEST_F(LiveDevicesTest, TheRpcEnvelopeDecidesBetweenResultAndRefusal)
{
    // The result 1 is present to show that the refusal wins over it.
    answerRpc(R"({"ok": false, "error": "busy", "result": 1})");
    EXPECT_EQ(errorOf(devices->rpc(device, "build", "run", JSONValue::Object{})), VornError::fabric("busy"));
    // The first row has ok false but no error, so [1] is returned. The next two carry an error
    // without ok false, so it is ignored. No result at all gives no value, which is not an error
    // at this level.
    const std::pair<const char *, std::optional<JSONValue>> results[] = {
        {R"({"ok": false, "result": [1]})", JSONValue::array({1})},
        {R"({"ok": true, "error": "ignored", "result": "x"})", JSONValue("x")},
        {R"({"error": "ignored"})", std::nullopt},
        {"{}", std::nullopt},
    };
    for (const auto &[envelope, result] : results) {
        answerRpc(envelope);
        EXPECT_EQ(run(devices->rpc(device, "build", "run", JSONValue::Object{})), result) << envelope;
    }
    // An ok of the wrong type is a decoding error; it is not treated as absent or false.
    answerRpc(R"({"ok": "no"})");
    EXPECT_EQ(errorOf(devices->rpc(device, "build", "run", JSONValue::Object{})).kind(), VornError::Kind::decoding);
}

TEST_F(LiveDevicesTest, FileCallsReadListingsAndBase64)
{
    // A row holds either an error or an entry count; the count of 0 beside an error is never read.
    // In the last row the entry without a name is dropped, which leaves one of two.
    const struct {
        const char *envelope;
        std::optional<VornError> error;
        qsizetype entries;
    } listings[] = {
        {R"({"ok": false})", VornError::fabric("the device answered nothing for /h"), 0},
        {R"({"result": null})", VornError::fabric("the device answered nothing for /h"), 0},
        {R"({"ok": false, "error": "denied"})", VornError::fabric("denied"), 0},
        {R"({"result": {"path": "/h"}})", VornError::fabric("malformed fs.list answer"), 0},
        {R"({"result": {"path": "/h", "entries": [{"path": "/h/x"}, {"name": "y", "path": "/h/y", "size": 3.7}]}})", std::nullopt, 1},
    };
    for (const auto &c : listings) {
        SCOPED_TRACE(c.envelope);
        answerRpc(c.envelope);
        // Skips the success checks, which would index a listing that does not exist.
        if (c.error) {
            EXPECT_EQ(errorOf(devices->listFiles(device, "/h")), *c.error);
            continue;
        }
        const DeviceListing listing = run(devices->listFiles(device, "/h"));
        // Ends the test on a wrong count, so that entries[0] is not read from an empty list.
        ASSERT_EQ(qsizetype(listing.entries.size()), c.entries);
        // The size 3.7 is cut to 3; rounding would give 4.
        EXPECT_EQ(listing.entries[0].size, 3);
    }

    const VornError noBytes = VornError::fabric("the device answered no bytes for /n");
    // No value in bytes stands for the shared noBytes error. Empty data is a success with zero
    // bytes, unlike a missing data key. Decoding is strict: "aGk=" gives "hi", but the same text
    // without its padding is refused. The second row passes its length of 4 because its first byte
    // is zero and would end a C string.
    const struct {
        const char *envelope;
        std::optional<QByteArray> bytes;
    } reads[] = {
        {R"({"result": {"data": "aGk="}})", QByteArray("hi")},
        {R"({"result": {"data": "AAEC/w=="}})", QByteArray("\x00\x01\x02\xff", 4)},
        {R"({"result": {"data": ""}})", QByteArray()},
        {R"({"result": {"data": "aGk"}})", std::nullopt},     // unpadded
        {R"({"result": {"data": "aG k="}})", std::nullopt},   // a blank inside
        {R"({"result": {"data": "aGk=\n"}})", std::nullopt},  // a line break
        {R"({"result": {"data": "a=Gk"}})", std::nullopt},    // padding inside
        {R"({"result": {"data": "aGk-"}})", std::nullopt},    // the URL alphabet
        {R"({"result": {"data": 12}})", std::nullopt},
        {R"({"result": {"size": 2}})", std::nullopt},
        {R"({"result": "aGk="})", std::nullopt},
        {"{}", std::nullopt},
    };
    for (const auto &c : reads) {
        SCOPED_TRACE(c.envelope);
        answerRpc(c.envelope);
        if (c.bytes)
            EXPECT_EQ(run(devices->readFile(device, "/n", 0, 10)), *c.bytes);
        else
            EXPECT_EQ(errorOf(devices->readFile(device, "/n", 0, 10)), noBytes);
    }

    // The calls above have filled the log, so the final check relies on scripting to start it
    // afresh. With no routes set, a negative offset or length must be turned down locally, in the
    // form of a 400.
    scriptRoutes(*server, {});
    EXPECT_EQ(errorOf(devices->readFile(device, "/n", -1, 10)), VornError::rejected(400, "invalid_range"));
    EXPECT_EQ(errorOf(devices->readFile(device, "/n", 0, -1)), VornError::rejected(400, "invalid_range"));
    EXPECT_TRUE(server->requests().empty());
}

TEST_F(LiveDevicesTest, TvStatusAndInstallsReadTheirResult)
{
    // The service has no second field in the answer, so that stays without a value in the expected
    // record.
    answerRpc(R"({"result": {"active_service": "netflix", "services": [{"id": "netflix"}]}})");
    EXPECT_EQ(run(devices->tvStatus(device)), (DeviceTvStatus{"netflix", std::nullopt, {{"netflix", std::nullopt}}}));
    // A missing result means there is no status to report, and the call succeeds without a value.
    // A result of the wrong shape, the list below, is an error.
    answerRpc("{}");
    EXPECT_EQ(run(devices->tvStatus(device)), std::nullopt);
    answerRpc(R"({"result": [1]})");
    EXPECT_EQ(errorOf(devices->tvStatus(device)).kind(), VornError::Kind::decoding);

    // The total is 18 GiB, which does not fit in 32 bits, so the counter must be wider along the
    // whole path.
    answerRpc(R"({"result": {"slug": "dyra", "started": true, "bytes_done": 0, "bytes_total": 19327352832}})");
    EXPECT_EQ(run(devices->installModel(device, "dyra")), (ModelInstallStart{"dyra", true, false, 0, 19327352832}));
    // Unlike tvStatus, an install without a result is an error, whether the key is missing or
    // null.
    for (const char *nothing : {"{}", R"({"result": null})"}) {
        answerRpc(nothing);
        EXPECT_EQ(errorOf(devices->installModel(device, "dyra")), VornError::fabric("the device answered nothing for install"));
    }
    answerRpc(R"({"result": {"started": true}})");
    // Kept in a variable because both its kind and its text are checked: the text has to name the
    // missing key.
    const VornError undecodable = errorOf(devices->installModel(device, "dyra"));
    EXPECT_EQ(undecodable.kind(), VornError::Kind::decoding);
    EXPECT_TRUE(undecodable.text().contains("slug")) << undecodable.text().toStdString();
}

// Sizes below one are raised to one, so 0 and -5 both give 1, while 120 and 40 pass unchanged. The
// address keeps the scheme of the base.
TEST_F(LiveDevicesTest, TheShellAddressStandsOnTheApiBase)
{
    scriptRoutes(*server, {});
    const QString base = server->origin().toString();
    // Fully encoded, because QUrl's default text form would show %20 as a plain blank and the
    // comparison would fail.
    EXPECT_EQ(devices->shellSocketURL(device, 0, -5).toString(QUrl::FullyEncoded), base + "/api/devices/a%20b%2Fc/shell?cols=1&rows=1");
    EXPECT_EQ(devices->shellSocketURL("d1", 120, 40).toString(QUrl::FullyEncoded), base + "/api/devices/d1/shell?cols=120&rows=40");
    // Building the address is purely local and must not contact the server.
    EXPECT_TRUE(server->requests().empty());
}
