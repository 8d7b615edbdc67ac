/*
 * Drives the in-memory devices service over its seeded demo data and checks what it answers, what
 * it refuses and what it leaves in the shared state. A test that calls the service builds its own
 * Devices, which seeds a new state and signs in, so no change carries over to the next test. Calls
 * go through run for a result or errorOf for a refusal, while transact reaches into the state
 * directly to read records or arrange a case. One test pins the seed's ids, order and
 * capabilities, and the others rely on them by id and by index.
 */
#include "TestSupport.h"

#include "VornAPIKit/Core/CredentialStore.h"
#include "VornAPIKit/Memory/MemoryDevicesService.h"
#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Models/DeviceListing.h"
#include "VornAPIKit/Models/DeviceRecords.h"
#include "VornAPIKit/Models/WireRecord.h"

#include "WireChecks.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <functional>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

// Members are initialised in declaration order: the service needs the seed and the store, and
// state at the end needs the service. The constructor body runs after them, so the sign-in is
// saved once the service already exists.
struct Devices {
    MemorySeed seed = MemorySeed::makeDefault(DemoSecrets{});
    std::shared_ptr<MemoryCredentialStore> store = std::make_shared<MemoryCredentialStore>();
    MemoryDevicesService service{MemoryState::create(seed), store};

    Devices() { store->save({"a", "r", 1}); }

    // The seeded readable file of the laptop.
    QString notesPath() const
    {
        // The path is looked up by file name, so the tests need not spell out the demo user's
        // home. at throws if the seed has no files for d-mbp, and a missing notes.vorn gives an
        // empty string.
        for (const auto &[folder, entries] : seed.deviceFiles.at("d-mbp"))
            for (const DeviceFileEntry &entry : entries)
                if (entry.name == u"notes.vorn")
                    return entry.path;
        return {};
    }
    // Cuts the 11 characters of "/notes.vorn" off the end, so "/Users/x/notes.vorn" becomes
    // "/Users/x". chopped must not be asked for more characters than the string has, so this needs
    // notesPath to have found the file.
    QString home() const { return notesPath().chopped(QStringLiteral("/notes.vorn").size()); }

    std::optional<JSONValue> rpc(const QString &device, const QString &capability, const QString &method,
                                 JSONValue params = JSONValue::Object{})
    {
        return run(service.rpc(device, capability, method, std::move(params)));
    }
    VornError rpcError(const QString &device, const QString &capability, const QString &method,
                       JSONValue params = JSONValue::Object{})
    {
        return errorOf(service.rpc(device, capability, method, std::move(params)));
    }
    QStringList installs(const QString &device)
    {
        // Reads the record from the state and not through the service, so it also works when
        // signed out. A device without an entry gives an empty list, which means a test can't tell
        // "no entry" from "empty entry" here.
        return state->transact([&](MemoryState::Turn &turn) {
            const auto &all = turn.fields.seed.deviceInstalls;
            return all.count(device) ? all.at(device) : QStringList{};
        });
    }
    // Must stay below service, because its initialiser reads service.state; placed above, it would
    // copy from a member that is not constructed yet.
    std::shared_ptr<MemoryState> state = service.state;
};

const JSONValue okAnswer = JSONValue::object({{"ok", true}});

VornError refusedWith(int status, const char *code) { return VornError::rejected(status, code); }

} // namespace

TEST(MemoryDevicesService, ListsTheSeededDevicesOnlyWhenSignedIn)
{
    Devices devices;
    const QList<Device> listed = run(devices.service.list());
    ASSERT_EQ(listed.size(), 4);
    EXPECT_EQ(listed[0].id, "d-mini");
    EXPECT_EQ(listed[3].id, "d-air");

    // The service was built while signed in and is not rebuilt, so the refusals below show that
    // the credentials are looked up at the time of the call.
    devices.store->clear();
    EXPECT_EQ(errorOf(devices.service.list()), VornError::unauthorized());
    EXPECT_EQ(errorOf(devices.service.readFile("d-mbp", devices.notesPath(), 0, 10)), VornError::unauthorized());
}

TEST(MemoryDevicesService, TheSeedHoldsTheFourDemoDevices)
{
    const MemorySeed seed = MemorySeed::makeDefault(DemoSecrets{});
    // One row per seeded device, in seed order, because the loop compares by index. Other tests
    // depend on these rows: d-air advertises nothing, d-gx10 has no shell, and only d-mbp has fs.
    const struct {
        const char *id, *key, *platform;
        int64_t seen;
        QStringList capabilities;
        bool inference;
        std::optional<QString> model;
        qsizetype displays;
    } rows[] = {
        {"d-mini", "dk-mini", "macos", 8, {"infer", "build", "shell", "tv"}, false, std::nullopt, 1},
        {"d-mbp", "dk-mbp", "macos", 16, {"infer", "shell", "fs"}, false, std::nullopt, 0},
        {"d-gx10", "dk-gx10", "linux", 12, {"infer", "build"}, true, "laguna-s", 0},
        {"d-air", "dk-air", "macos", 1793590, {}, false, std::nullopt, 0},
    };
    // Stops the test when the count differs, since the loop and the index checks after it would
    // otherwise read past the end of the list.
    ASSERT_EQ(seed.devices.size(), 4);
    for (qsizetype i = 0; i < 4; ++i) {
        const Device &device = seed.devices[i];
        const auto &row = rows[i];
        SCOPED_TRACE(row.id);
        EXPECT_EQ(device.id, row.id);
        EXPECT_EQ(device.deviceKey, row.key);
        EXPECT_EQ(device.platform, row.platform);
        EXPECT_EQ(device.secondsSinceSeen, row.seen);
        EXPECT_EQ(device.capabilities, row.capabilities);
        EXPECT_EQ(device.useForInference, row.inference);
        EXPECT_EQ(device.model, row.model);
        EXPECT_EQ(device.tvDisplays.size(), row.displays);
        // These start out unset or off. The TV and shell grant tests count on that: TV calls are
        // refused until setTv is called, and a grant uses fallback address values until a device
        // gets its own.
        EXPECT_FALSE(device.baseUrl || device.vornId || device.vornPort || device.rpcConnected || device.useAsTv);
        EXPECT_FALSE(device.name.isEmpty());
        EXPECT_EQ(device.tvRuntime.has_value(), i == 0);
    }
    // Comparing an optional with a plain value is false when the optional is empty, so this fails
    // for an unset field as well as for a different one.
    EXPECT_EQ(seed.devices[0].tvRuntime, "vornstream/1.0");
    EXPECT_EQ(seed.devices[0].tvWidevine, true);
    EXPECT_EQ(seed.devices[0].tvDisplays[0], (TvDisplay{3840, 2160}));
    EXPECT_EQ(seed.devices[2].modelDisplayName, "Laguna S 2.1");
    EXPECT_TRUE(seed.deviceInstalls.empty());
    EXPECT_EQ(seed.deviceTv.size(), 1u);
    EXPECT_EQ(seed.deviceFiles.size(), 1u);
    const auto &home = seed.deviceFiles.at("d-mbp").at(DemoPeople::userHome);
    EXPECT_TRUE(DemoPeople::userHome.startsWith("/Users/"));
    // The 812 is the size carried by the listing entry. The text that reads return is 38 bytes
    // long, so neither number can be derived from the other.
    EXPECT_EQ(home, (QList<DeviceFileEntry>{{"Projects", DemoPeople::userHome + "/Projects", true, std::nullopt, std::nullopt},
                                            {"notes.vorn", DemoPeople::userHome + "/notes.vorn", false, 812, std::nullopt}}));
}

TEST(MemoryDevicesService, ReadsARangeOfTheStoredText)
{
    Devices devices;
    const QString notes = devices.notesPath();
    // With an empty path the cases below would fail for a reason that has nothing to do with
    // ranges.
    ASSERT_FALSE(notes.isEmpty());
    // The stored text is 38 bytes: 7 for "# Notes", 2 line breaks, then 29 from "Hello" on. So
    // offset 9 with length 5 gives "Hello", and offset 31 leaves the 7 bytes of "device." however
    // much is asked for. An offset at the end or far beyond it, even one too big for 32 bits, is
    // an empty read and not an error.
    const struct {
        const char *device;
        int64_t offset;
        int length;
        QByteArray bytes;
    } cases[] = {
        {"d-mbp", 0, 1000, "# Notes\n\nHello from the memory device."},
        {"d-mbp", 2, 5, "Notes"},
        {"d-mini", 2, 5, "Notes"}, // the device id is not consulted
        {"no-such-device", 9, 5, "Hello"},
        {"d-mbp", 31, 1000, "device."},
        {"d-mbp", 38, 10, ""},
        {"d-mbp", 1LL << 40, 10, ""},
        {"d-mbp", 0, 0, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset << "+" << c.length);
        EXPECT_EQ(run(devices.service.readFile(c.device, notes, c.offset, c.length)), c.bytes);
    }
}

TEST(MemoryDevicesService, RefusesPathsOutsideTheStoredFilesAndBadRanges)
{
    Devices devices;
    const QString home = devices.home();
    const QString notes = devices.notesPath();
    // A path has to match a stored file's path exactly. Spellings that a file system would resolve
    // to the same file, with "..", "." or a doubled slash, are refused just like a folder or a
    // path that was never stored.
    const QString refused[] = {
        home,
        home + "/Projects",
        home + "/Projects/../notes.vorn",
        home + "/./notes.vorn",
        home + "//notes.vorn",
        notes + "/",
        notes.mid(1), // relative
        QString(notes).replace(u'/', u'\\'),
        "/etc/passwd",
        "",
    };
    for (const QString &path : refused) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(errorOf(devices.service.readFile("d-mbp", path, 0, 10)), VornError::fabric("path_not_readable"));
    }
    // The path is the readable one here, so only the range can cause the refusal. Negative values
    // are rejected, unlike a zero length or an offset past the end, which give empty bytes.
    EXPECT_EQ(errorOf(devices.service.readFile("d-mbp", notes, -1, 10)), VornError::rejected(400, "invalid_range"));
    EXPECT_EQ(errorOf(devices.service.readFile("d-mbp", notes, 0, -1)), VornError::rejected(400, "invalid_range"));
}

TEST(MemoryDevicesService, EveryOperationButTheSocketAddressWantsASignIn)
{
    Devices devices;
    devices.store->clear();
    MemoryDevicesService &service = devices.service;
    // Several calls name the device "nobody", which would be a 404 when signed in. Expecting
    // unauthorized for them fixes the order: the sign-in is checked before the device is looked
    // up.
    const std::function<VornError()> calls[] = {
        [&] { return errorOf(service.list()); },
        [&] { return errorOf(service.rpc("nobody", "fs", "list", JSONValue::Object{})); },
        [&] { return errorOf(service.listFiles("d-mbp", devices.home())); },
        [&] { return errorOf(service.mintShellCap("nobody", "me", std::nullopt)); },
        [&] { return errorOf(service.setTv("d-mini", true)); },
        [&] { return errorOf(service.tvStatus("d-mini")); },
        [&] { return errorOf(service.modelFits("nobody")); },
        [&] { return errorOf(service.installModel("d-mbp", "gpt-oss-20b")); },
    };
    for (const auto &call : calls)
        EXPECT_EQ(call(), VornError::unauthorized());
    // installModel was among the refused calls, with a model that a signed-in caller can install,
    // so an empty record shows the refusal came before the start was written down.
    EXPECT_TRUE(devices.installs("d-mbp").isEmpty());
    // Building the address needs no sign-in. Sizes below 1 are raised to 1, so cols 0 becomes 1
    // and rows -3 becomes 1, and the id is percent-encoded so that a slash in it can't split the
    // path.
    EXPECT_EQ(service.shellSocketURL("d mini", 0, 40).toEncoded(), "memory://devices/d%20mini/shell?cols=1&rows=40");
    EXPECT_EQ(service.shellSocketURL("a/b", 80, -3).toEncoded(), "memory://devices/a%2Fb/shell?cols=80&rows=1");
}

TEST(MemoryDevicesService, RpcChecksTheDeviceThenItsCapabilityThenAnswers)
{
    Devices devices;
    // The rows pin the order of the checks. An unknown device is a 404 even with a made-up
    // capability; d-air gets 400 for tv because the missing capability is found before the TV
    // switch is looked at; d-mini advertises tv and so reaches the 403. Names are case-sensitive:
    // d-mbp has "fs" but not "Fs".
    const struct {
        const char *device, *capability, *method;
        std::optional<VornError> error;
    } refusals[] = {
        {"nobody", "made-up", "x", refusedWith(404, "not_found")},
        {"d-air", "fs", "list", refusedWith(400, "capability_not_advertised")},
        {"d-air", "tv", "status", refusedWith(400, "capability_not_advertised")},
        {"d-air", "infer", "install", refusedWith(400, "capability_not_advertised")},
        {"d-gx10", "shell", "open", refusedWith(400, "capability_not_advertised")},
        {"d-mini", "fs", "list", refusedWith(400, "capability_not_advertised")},
        {"d-mini", "tv", "status", refusedWith(403, "tv_disabled")},
        {"d-mini", "tv", "launch", refusedWith(403, "tv_disabled")},
        {"d-mbp", "Fs", "list", refusedWith(400, "capability_not_advertised")},
    };
    for (const auto &c : refusals)
        EXPECT_EQ(devices.rpcError(c.device, c.capability, c.method), *c.error) << c.device << ' ' << c.capability;

    // For these pairs the capability alone decides: even the method "anything" is answered with a
    // plain ok.
    const std::tuple<const char *, const char *, const char *> accepted[] = {
        {"d-gx10", "build", "anything"},
        {"d-mini", "shell", "open"},
        {"d-mbp", "fs", "write"},
        {"d-gx10", "infer", "chat"},
    };
    for (const auto &[device, capability, method] : accepted)
        EXPECT_EQ(devices.rpc(device, capability, method), okAnswer) << device << ' ' << capability;
}

TEST(MemoryDevicesService, TvModeGatesTheTvCallsAndShowsInTheList)
{
    Devices devices;
    // In the switch reply the first flag stays true for both directions, and the second one
    // follows the requested setting.
    EXPECT_EQ(run(devices.service.setTv("d-mini", true)), (DeviceTvSwitch{true, true}));
    EXPECT_TRUE(run(devices.service.list())[0].useAsTv);
    const std::optional<DeviceTvStatus> status = run(devices.service.tvStatus("d-mini"));
    ASSERT_TRUE(status);
    EXPECT_EQ(status->activeService, "youtube");
    EXPECT_EQ(status->widevine, true);
    EXPECT_EQ(status->services, (QList<DeviceTvService>{{"youtube", "YouTube"}, {"netflix", "Netflix"}}));
    // The typed call and the raw rpc call must describe the same status, so the typed result is
    // written to its wire form, parsed again and compared with the rpc answer.
    EXPECT_EQ(devices.rpc("d-mini", "tv", "status"), JSONValue::parse(wireBytes(*status)));
    EXPECT_EQ(devices.rpc("d-mini", "tv", "launch"), okAnswer);

    // Another service of the same state sees the change; switching off closes the calls again.
    MemoryDevicesService other{devices.state, devices.store};
    EXPECT_EQ(run(other.setTv("d-mini", false)), (DeviceTvSwitch{true, false}));
    EXPECT_EQ(devices.rpcError("d-mini", "tv", "status"), refusedWith(403, "tv_disabled"));

    // A device without a TV status answers none; one that does not advertise "tv" is switched all
    // the same, and its status stays refused.
    EXPECT_EQ(run(devices.service.setTv("d-mbp", true)), (DeviceTvSwitch{true, true}));
    EXPECT_TRUE(run(devices.service.list())[1].useAsTv);
    EXPECT_EQ(errorOf(devices.service.tvStatus("d-mbp")), refusedWith(400, "capability_not_advertised"));
    EXPECT_EQ(errorOf(devices.service.setTv("nobody", true)), refusedWith(404, "not_found"));

    // Only the TV field changes.
    Device expected = MemorySeed::makeDefault(DemoSecrets{}).devices[1];
    // Starts from a fresh seed and changes a single field, so comparing whole devices catches any
    // other field that setTv might have touched.
    expected.useAsTv = true;
    EXPECT_EQ(run(devices.service.list())[1], expected);

    devices.state->transact([](MemoryState::Turn &turn) { turn.fields.seed.deviceTv.erase("d-mini"); });
    // TV mode was switched off through the other service above, so it has to be on again here;
    // otherwise tvStatus would be refused with tv_disabled and never get to the missing record.
    run(devices.service.setTv("d-mini", true));
    EXPECT_FALSE(run(devices.service.tvStatus("d-mini")));
}

TEST(MemoryDevicesService, FileCallsOverRpcAnswerListingsAndBase64)
{
    Devices devices;
    const QString home = devices.home();
    const std::optional<JSONValue> listed = devices.rpc("d-mbp", "fs", "list", JSONValue::object({{"path", home}}));
    ASSERT_TRUE(listed);
    // The seed gives Projects no size, and the rpc answer writes that as 0 instead of leaving the
    // member out. arg fills each %1 with the same home path.
    EXPECT_EQ(*listed, JSONValue::parse(QStringLiteral(R"({"path": "%1", "truncated": false, "entries": [
        {"name": "Projects", "path": "%1/Projects", "is_dir": true, "size": 0},
        {"name": "notes.vorn", "path": "%1/notes.vorn", "is_dir": false, "size": 812}]})")
                                         .arg(home)
                                         .toUtf8()));
    // No path, a path that is not a text, and params that are not an object end in the same
    // refusal as an unreadable path.
    for (const JSONValue &params : {JSONValue(JSONValue::Object{}), JSONValue::object({{"path", 3}}), JSONValue("path")})
        EXPECT_EQ(devices.rpcError("d-mbp", "fs", "list", params), VornError::fabric("path_not_readable"));
    // The typed call goes by the file map and names the device in its message, whereas fs over rpc
    // on d-mini already stops at the missing capability.
    EXPECT_EQ(errorOf(devices.service.listFiles("d-mini", home)), VornError::fabric("d-mini serves no files"));
    EXPECT_EQ(errorOf(devices.service.listFiles("d-mbp", home + "/")), VornError::fabric("path_not_readable"));
    // The file map, not the device list, says who serves files.
    devices.state->transact([&](MemoryState::Turn &turn) { turn.fields.seed.deviceFiles["ghost"][home] = {}; });
    EXPECT_EQ(run(devices.service.listFiles("ghost", home)), (DeviceListing{home, {}, false}));

    const QString notes = devices.notesPath();
    // A length that is missing, not a number, not finite or larger than the file reads the whole
    // 38 bytes. Fractions are cut, so 2.9 reads 2 bytes, and only the negative value is refused.
    const struct {
        const char *label;
        JSONValue length; // null: no "length" member
        int64_t bytes;
        std::optional<VornError> error;
    } reads[] = {
        {"no length", nullptr, 38, {}},
        {"seven", 7, 7, {}},
        {"a fraction is dropped", 2.9, 2, {}},
        {"a text is no length", "5", 38, {}},
        {"past the file", 1e12, 38, {}},
        {"past 64 bits", 1e300, 38, {}},
        {"not finite", std::numeric_limits<double>::infinity(), 38, {}},
        {"zero", 0, 0, {}},
        {"negative", -1, 0, refusedWith(400, "invalid_range")},
    };
    QList<QByteArray> answers;
    for (const auto &c : reads) {
        SCOPED_TRACE(c.label);
        // The offset of 10 is sent in each request but has no effect: a length of 7 gives "#
        // Notes", the first 7 bytes, and the answer reports offset 0.
        JSONValue::Object params{{"path", notes}, {"offset", 10}};
        if (!c.length.isNull())
            params.insert_or_assign("length", c.length);
        if (c.error) {
            EXPECT_EQ(devices.rpcError("d-mbp", "fs", "read", params), *c.error);
            continue;
        }
        const JSONValue answer = *devices.rpc("d-mbp", "fs", "read", params);
        // size repeats the number of bytes returned and not the length of the file, so a read of 7
        // bytes reports 7 for both, with eof set.
        EXPECT_EQ(answer["size"], JSONValue(c.bytes));
        EXPECT_EQ(answer["length"], JSONValue(c.bytes));
        EXPECT_EQ(answer["offset"], JSONValue(0));
        EXPECT_EQ(answer["eof"], JSONValue(true));
        EXPECT_EQ(answer["encoding"], JSONValue("base64"));
        EXPECT_EQ(answer["path"], JSONValue(notes));
        // The whole JSON answer is kept, one per line for the script below. The refused row has
        // already continued, so eight of the nine rows end up here.
        answers << answer.data();
    }
    // An independent reader decodes the data: the bytes from the start, whatever the offset said.
    const QByteArray decoded = runPython(QStringLiteral("import base64, json, sys\n"
                                                        "for line in sys.stdin:\n"
                                                        "    print(base64.b64decode(json.loads(line)['data'], validate=True).decode())\n"),
                                         answers.join('\n') + '\n');
    const QByteArray note = "# Notes\n\nHello from the memory device.";
    // One piece per kept row, in table order, each followed by the line break that print adds. The
    // last "\n" alone is the zero-length read, which decodes to nothing.
    EXPECT_EQ(decoded, note + "\n" + note.left(7) + "\n" + note.left(2) + "\n" + note + "\n" + note + "\n" + note + "\n" + note +
                           "\n" + "\n");
}

TEST(MemoryDevicesService, ShellGrantsAreComputedFromTheDevice)
{
    Devices devices;
    // A missing ttl means 300 seconds; a given one is held between 1 and 900, so -5 becomes 1 and
    // 5000 becomes 900.
    const struct {
        std::optional<int> ttl;
        int64_t lifetime;
    } cases[] = {{std::nullopt, 300}, {0, 1}, {-5, 1}, {1, 1}, {900, 900}, {5000, 900}, {120, 120}};
    for (const auto &c : cases) {
        // The service stamps the grant from the clock itself, so the exact second is unknown.
        // Taking the time before and after the call gives a range that still holds if a second
        // passes in between.
        const int64_t before = QDateTime::currentSecsSinceEpoch();
        const ShellCapReply grant = run(devices.service.mintShellCap("d-mini", "ann", c.ttl));
        const int64_t after = QDateTime::currentSecsSinceEpoch();
        EXPECT_GE(grant.expiresAt, before + c.lifetime);
        EXPECT_LE(grant.expiresAt, after + c.lifetime);
        EXPECT_EQ(grant.cap, "vorn-memcap.d-mini.ann");
        EXPECT_EQ(grant.vornId, "id:memory");
        EXPECT_EQ(grant.vornPort, 7573);
        EXPECT_TRUE(grant.candidates.isEmpty());
        EXPECT_FALSE(grant.relay);
    }
    // The prefix is "vorn-memcap." with its final dot, 12 characters; the device id, a dot and the
    // caller's name follow it in the cap.
    EXPECT_EQ(MemoryDevicesService::grantPrefix.size(), 12);
    devices.state->transact([](MemoryState::Turn &turn) {
        turn.fields.seed.devices[1].vornId = "fab-1";
        turn.fields.seed.devices[1].vornPort = 9000;
    });
    // d-mbp is index 1 in the seed, so this grant must carry the id and port just set on the
    // device in place of the fallback values checked in the loop.
    const ShellCapReply own = run(devices.service.mintShellCap("d-mbp", "ann", std::nullopt));
    EXPECT_EQ(own.vornId, "fab-1");
    EXPECT_EQ(own.vornPort, 9000);
    EXPECT_EQ(errorOf(devices.service.mintShellCap("d-gx10", "ann", std::nullopt)), refusedWith(400, "capability_not_advertised"));
    EXPECT_EQ(errorOf(devices.service.mintShellCap("nobody", "ann", std::nullopt)), refusedWith(404, "not_found"));
}

TEST(MemoryDevicesService, ModelFitsComeFromTheSeedOrEmpty)
{
    Devices devices;
    EXPECT_EQ(run(devices.service.modelFits("d-mbp")), DeviceModelFits::memorySample("d-mbp"));
    const DeviceModelFits mini = run(devices.service.modelFits("d-mini"));
    EXPECT_EQ(mini, (DeviceModelFits{"d-mini", {}, DeviceModelFits::emptyClasses()}));
    // Asks a second time for the device without a report; the count below stays at 1 only if a
    // read does not store the empty report it hands out.
    run(devices.service.modelFits("d-mini"));
    EXPECT_EQ(devices.state->transact([](MemoryState::Turn &turn) { return turn.fields.seed.deviceModelFits.size(); }), 1u);
    EXPECT_EQ(errorOf(devices.service.modelFits("nobody")), refusedWith(404, "not_found"));
}

TEST(MemoryDevicesService, InstallsStartOnlyWhatIsInstallableAndRecordEachStart)
{
    Devices devices;
    // The model is already resident, so there is nothing to start, and the call succeeds without
    // adding to the install record.
    const ModelInstallStart resident = run(devices.service.installModel("d-mbp", "dyra-edge"));
    EXPECT_EQ(resident, (ModelInstallStart{"dyra-edge", false, true, std::nullopt, std::nullopt}));
    EXPECT_TRUE(devices.installs("d-mbp").isEmpty());

    const ModelInstallStart started{"gpt-oss-20b", true, false, 0, 13958643712};
    EXPECT_EQ(run(devices.service.installModel("d-mbp", "gpt-oss-20b")), started);
    EXPECT_EQ(devices.installs("d-mbp"), QStringList{"gpt-oss-20b"});
    // A repeated start gives the same answer and is recorded again; starts are not merged by
    // model.
    EXPECT_EQ(run(devices.service.installModel("d-mbp", "gpt-oss-20b")), started);
    EXPECT_EQ(devices.installs("d-mbp"), QStringList({"gpt-oss-20b", "gpt-oss-20b"}));
    // Starting an install only records it. The report still shows the model as not resident, which
    // is why the second start above was accepted.
    EXPECT_FALSE(run(devices.service.modelFits("d-mbp")).model("gpt-oss-20b")->resident);

    // 502 covers whatever the device itself can't install: an unsuitable or unknown model, or a
    // device that has no report at all. The checks on the device come first, so d-air without
    // infer gets 400 and an unknown device 404.
    const struct {
        const char *device, *slug;
        VornError error;
    } refused[] = {
        {"d-mbp", "dyra-edge-fc", refusedWith(502, "device_error")}, // fits, not installable
        {"d-mbp", "laguna-xs-2.1", refusedWith(502, "device_error")},
        {"d-mbp", "dyra-gpu", refusedWith(502, "device_error")},
        {"d-mbp", "no-such-model", refusedWith(502, "device_error")},
        {"d-mbp", "", refusedWith(502, "device_error")},
        {"d-mini", "gpt-oss-20b", refusedWith(502, "device_error")}, // no report
        {"d-gx10", "gpt-oss-20b", refusedWith(502, "device_error")},
        {"d-air", "gpt-oss-20b", refusedWith(400, "capability_not_advertised")},
        {"nobody", "gpt-oss-20b", refusedWith(404, "not_found")},
    };
    for (const auto &c : refused)
        EXPECT_EQ(errorOf(devices.service.installModel(c.device, c.slug)), c.error) << c.device << ' ' << c.slug;
    // Calls the raw form directly, since the typed installModel can't send params that are no
    // object or a slug that is a number.
    for (const JSONValue &params : {JSONValue("gpt-oss-20b"), JSONValue::object({{"slug", 7}})})
        EXPECT_EQ(errorOf(devices.service.memoryInstall("d-mbp", params)), refusedWith(502, "device_error"));
    // Still the two starts from above, so none of the refusals left an entry behind.
    EXPECT_EQ(devices.installs("d-mbp").size(), 2);
    EXPECT_TRUE(devices.installs("d-mini").isEmpty());
}
