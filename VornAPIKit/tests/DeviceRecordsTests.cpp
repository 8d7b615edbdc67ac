/*
 * Decodes the device, TV, grant and model-fit records from JSON text and checks which faults fail
 * a record and which are forgiven. Required keys and strictly typed ones fail the decoding, while
 * lenient ones fall back to a default or to no value. Other tests write records out again and name
 * the exact keys expected, so an optional value without content must leave no key behind. The
 * remaining ones cover what the records work out from their fields, such as reachability, flavour
 * and model lookup.
 */
#include "VornAPIKit/Models/DeviceListing.h"
#include "VornAPIKit/Models/DeviceRecords.h"

#include "WireChecks.h"

#include <QSet>

#include <gtest/gtest.h>

#include <limits>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

TEST(DeviceRecords, ADeviceOfOnlyAnIdTakesEveryDefault)
{
    const Device bare = decodeText<Device>(R"({"id": "d1"})");
    Device expected;
    expected.id = "d1";
    EXPECT_EQ(bare, expected);
    // A device that was never reported as seen gets the largest possible age, which keeps it
    // offline without a separate flag.
    EXPECT_EQ(bare.secondsSinceSeen, std::numeric_limits<int64_t>::max());
    EXPECT_FALSE(bare.isOnline());
    EXPECT_FALSE(bare.isReachable());
    EXPECT_EQ(bare.flavor(), Device::Flavor::other);
    // Nulls count as missing, for the keys that fail on a wrong type and those that drop it.
    EXPECT_EQ(decodeText<Device>(R"({"id": "d1", "name": null, "seconds_since_seen": null, "capabilities": null,
                                     "vorn_port": null, "tv_displays": null, "use_as_tv": null})"),
              expected);
}

TEST(DeviceRecords, EachKeyFailsOrDropsAWrongValueByItsOwnRule)
{
    // One wrong value in these keys fails the whole device. For seconds_since_seen that includes
    // 8.5, as the field holds whole numbers.
    const char *failing[] = {
        R"({"name": "no id"})",
        R"({"id": 7})",
        R"({"id": "d", "device_key": 1})",
        R"({"id": "d", "platform": true})",
        R"({"id": "d", "base_url": 3})",
        R"({"id": "d", "use_for_inference": "yes"})",
        R"({"id": "d", "seconds_since_seen": "8"})",
        R"({"id": "d", "seconds_since_seen": 8.5})",
        R"({"id": "d", "use_as_tv": "yes"})",
        R"({"id": "d", "tv_runtime": 1})",
        R"({"id": "d", "tv_widevine": "true"})",
        "[]",
    };
    for (const char *text : failing)
        EXPECT_TRUE(failsToDecode<Device>(text)) << text;
    // A single bad device fails the whole envelope; it is not skipped. The "devices" key itself is
    // required.
    EXPECT_TRUE(failsToDecode<DevicesEnvelope>(R"({"devices": [{"id": "a"}, {"name": "no id"}]})"));
    EXPECT_TRUE(failsToDecode<DevicesEnvelope>("{}"));
    EXPECT_EQ(decodeText<DevicesEnvelope>(R"({"devices": [{"id": "a"}, {"id": "b"}]})").devices.size(), 2);

    // These keys drop a wrong value and the device still decodes. A list is dropped as a whole:
    // the good 10 by 20 display goes along with the one whose width is a word.
    const Device dropped = decodeText<Device>(R"({"id": "d", "capabilities": "fs", "vorn_id": 4, "vorn_port": "7573",
        "tv_displays": [{"w": 10, "h": 20}, {"w": "wide"}], "rpc_connected": "yes"})");
    EXPECT_TRUE(dropped.capabilities.isEmpty());
    EXPECT_FALSE(dropped.canServeFiles());
    EXPECT_FALSE(dropped.vornId || dropped.vornPort || dropped.rpcConnected);
    EXPECT_TRUE(dropped.tvDisplays.isEmpty());
    // The same holds here: the number 2 also costs the device its valid "fs".
    EXPECT_TRUE(decodeText<Device>(R"({"id": "d", "capabilities": ["fs", 2]})").capabilities.isEmpty());

    const Device read = decodeText<Device>(R"({"id": "d", "capabilities": ["tv", "fs", "build"], "vorn_port": 7573,
        "seconds_since_seen": 12.0, "tv_displays": [{"w": 3840, "h": 2160}, {}], "rpc_connected": false})");
    EXPECT_EQ(read.vornPort, 7573);
    EXPECT_EQ(read.secondsSinceSeen, 12); // a whole number written with a fraction of zero
    EXPECT_EQ(read.capabilities, QStringList({"tv", "fs", "build"}));
    // An empty object is a valid display with neither width nor height, so it stays in the list.
    EXPECT_EQ(read.tvDisplays, (QList<TvDisplay>{{3840, 2160}, {}}));
    // Capabilities are matched with exact case, so "build" does not answer for "Build".
    EXPECT_TRUE(read.advertisesTv() && read.canServeFiles() && !read.canShell() && read.has("build") && !read.has("Build"));
    EXPECT_EQ(read.rpcConnected, false);
}

TEST(DeviceRecords, OnlineReachableAndFlavour)
{
    // Makes a device with just the two fields that the online and reachable checks depend on here.
    const auto seen = [](int64_t seconds, std::optional<bool> connected) {
        Device device;
        device.secondsSinceSeen = seconds;
        device.rpcConnected = connected;
        return device;
    };
    // The limit is inclusive: 120 seconds still counts as online and 121 does not.
    EXPECT_TRUE(seen(120, std::nullopt).isOnline());
    EXPECT_FALSE(seen(121, std::nullopt).isOnline());
    // Age decides only while the connection state is unknown. A known state wins either way: seen
    // 5 seconds ago but disconnected is unreachable, seen an hour ago but connected is reachable.
    EXPECT_TRUE(seen(120, std::nullopt).isReachable());
    EXPECT_FALSE(seen(5, false).isReachable());
    EXPECT_TRUE(seen(3600, true).isReachable());

    // The whole word has to match. A longer name such as "linux-gnu", a split one such as "mac os"
    // and an empty one all end up as other.
    const std::pair<const char *, Device::Flavor> platforms[] = {
        {"Darwin", Device::Flavor::mac},   {"MacOS", Device::Flavor::mac},       {"mac", Device::Flavor::mac},
        {"Linux", Device::Flavor::linux},  {"windows", Device::Flavor::other},  {"", Device::Flavor::other},
        {"linux-gnu", Device::Flavor::other}, {"mac os", Device::Flavor::other},
    };
    for (const auto &[platform, flavor] : platforms) {
        Device device;
        device.platform = platform;
        EXPECT_EQ(device.flavor(), flavor) << platform;
    }
    // Each flavour's word must lead back to that flavour. A new flavour has to be added to this
    // list by hand.
    for (Device::Flavor flavor : {Device::Flavor::mac, Device::Flavor::linux, Device::Flavor::other})
        EXPECT_EQ(Device::flavorFromWord(Device::word(flavor)), flavor);
    // Reading a word back is stricter than reading a platform: "MacOS" is a known platform above,
    // but "macos" is not a flavour's word.
    EXPECT_FALSE(Device::flavorFromWord("Mac"));
    EXPECT_FALSE(Device::flavorFromWord("macos"));
}

TEST(DeviceRecords, ACopyForTvChangesOnlyThatField)
{
    Device device = decodeText<Device>(R"({"id": "d", "name": "Den", "capabilities": ["tv"], "tv_runtime": "r/1"})");
    const Device on = device.with(true);
    EXPECT_TRUE(on.useAsTv);
    EXPECT_NE(on, device);
    // The source had the switch off, so turning it back must give an equal record. Comparing whole
    // records shows that no other field changed on the way.
    EXPECT_EQ(on.with(false), device);
    EXPECT_EQ(on.with(true), on); // already on: the copy equals its source
}

TEST(DeviceRecords, DevicesAndTvRecordsWriteTheirKeysAndReadBack)
{
    // Every optional field has a value here, including false for tv_widevine, which must still be
    // written because it is a value and not a gap.
    Device full = decodeText<Device>(R"({"id": "d", "device_key": "k", "name": "n", "platform": "linux", "base_url": "http://x",
        "model": "m", "model_display_name": "M", "use_for_inference": true, "seconds_since_seen": 3, "capabilities": ["fs"],
        "use_as_tv": true, "vorn_id": "v", "vorn_port": 9, "tv_runtime": "r", "tv_widevine": false,
        "tv_displays": [{"w": 1}], "rpc_connected": true})");
    Device bare;
    bare.id = "b";
    // These keys are written even for a device with nothing but an id. The optional ones are left
    // out when they have no value, not written as null.
    const QStringList always{"id", "name", "platform", "capabilities", "device_key", "use_for_inference", "seconds_since_seen",
                             "use_as_tv", "tv_displays"};
    expectWrittenAs<Device>({
        {full, always + QStringList{"model", "base_url", "model_display_name", "vorn_id", "vorn_port", "tv_runtime", "tv_widevine",
                                    "rpc_connected"}},
        {bare, always},
    });
    expectWrittenAs<TvDisplay>({{{1, std::nullopt}, {"w"}}, {{}, {}}});
    expectWrittenAs<DeviceTvService>({{{"youtube", "YouTube"}, {"id", "name"}}, {{"x", std::nullopt}, {"id"}}});
    expectWrittenAs<DeviceTvSwitch>({{{}, {"ok", "use_as_tv"}}});
    expectWrittenAs<ShellCapRelay>({{{"relay.example", 443, "t"}, {"host", "port", "session_token"}}});
    // The active service is written in camel case although both spellings are read. An empty
    // service list is still written.
    expectWrittenAs<DeviceTvStatus>({
        {{"netflix", true, {{"netflix", std::nullopt}}}, {"activeService", "widevine", "services"}},
        {{}, {"services"}},
    });

    // Hashed sets tell records apart by every field.
    const QSet<Device> devices{full, bare, full.with(false)};
    // Two of the three share the id "d" and differ only in the TV switch, so a set that compared
    // ids alone would hold two.
    EXPECT_EQ(devices.size(), 3);
    // The two entries differ only in having a size of 1 and having none.
    EXPECT_EQ((QSet<DeviceFileEntry>{{"a", "/a", false, 1, std::nullopt}, {"a", "/a", false, std::nullopt, std::nullopt}}).size(), 2);
}

TEST(DeviceRecords, TvStatusReadsWhateverItCan)
{
    // The camel-case key wins if it holds a string; otherwise the snake-case one is tried, and a
    // wrong type in both leaves no value. The services are all or nothing: one without an id
    // empties the list, yet the status still decodes.
    const struct {
        const char *text;
        std::optional<QString> active;
        std::optional<bool> widevine;
        qsizetype services;
    } cases[] = {
        {R"({"active_service": "netflix"})", "netflix", std::nullopt, 0},
        {R"({"activeService": "youtube", "active_service": "netflix"})", "youtube", std::nullopt, 0},
        {R"({"activeService": 5, "active_service": "netflix"})", "netflix", std::nullopt, 0},
        {R"({"activeService": null, "active_service": 3, "widevine": "yes"})", std::nullopt, std::nullopt, 0},
        {R"({"widevine": true, "services": [{"id": "a"}, {"name": "no id"}]})", std::nullopt, true, 0},
        {R"({"services": [{"id": "a"}, {"id": "b", "name": "B"}]})", std::nullopt, std::nullopt, 2},
        {R"({"services": {"id": "a"}})", std::nullopt, std::nullopt, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const DeviceTvStatus status = decodeText<DeviceTvStatus>(c.text);
        EXPECT_EQ(status.activeService, c.active);
        EXPECT_EQ(status.widevine, c.widevine);
        EXPECT_EQ(status.services.size(), c.services);
    }
    // Leniency ends at the outer value, which must be an object. A service decoded on its own is
    // strict as well, although the status forgives it.
    EXPECT_TRUE(failsToDecode<DeviceTvStatus>("[]"));
    EXPECT_TRUE(failsToDecode<DeviceTvStatus>("\"youtube\""));
    EXPECT_TRUE(failsToDecode<DeviceTvService>(R"({"id": "a", "name": 1})"));
}

TEST(DeviceRecords, GrantsSwitchesAndRpcEnvelopes)
{
    const ShellCapReply plain = decodeText<ShellCapReply>(R"({"cap": "c"})");
    // Only "cap" is required. The other fields become empty, absent or, for the expiry, 0.
    EXPECT_EQ(plain, (ShellCapReply{"c", "", std::nullopt, {}, std::nullopt, 0}));
    const ShellCapReply full = decodeText<ShellCapReply>(R"({"cap": "c", "vorn_id": "v", "vorn_port": "x", "candidates": ["10.0.0.2:7573"],
        "relay": {"host": "r", "port": 443, "session_token": "s"}, "expires_at": 1700000000})");
    // A port of the wrong type is dropped, unlike the fields in the list below, where a wrong type
    // fails the grant. A relay may be missing, but one that is present must be complete.
    EXPECT_FALSE(full.vornPort);
    EXPECT_EQ(full.relay, (ShellCapRelay{"r", 443, "s"}));
    EXPECT_EQ(full.expiresAt, 1700000000);
    const char *failing[] = {
        R"({"vorn_id": "v"})",
        R"({"cap": "c", "vorn_id": 1})",
        R"({"cap": "c", "candidates": "10.0.0.2"})",
        R"({"cap": "c", "relay": {"host": "r", "port": 443}})",
        R"({"cap": "c", "relay": "r"})",
        R"({"cap": "c", "expires_at": "soon"})",
    };
    for (const char *text : failing)
        EXPECT_TRUE(failsToDecode<ShellCapReply>(text)) << text;

    EXPECT_EQ(decodeText<DeviceTvSwitch>("{}"), (DeviceTvSwitch{false, false}));
    EXPECT_EQ(decodeText<DeviceTvSwitch>(R"({"ok": true, "use_as_tv": true})"), (DeviceTvSwitch{true, true}));
    // The number 1 is not accepted in place of true.
    EXPECT_TRUE(failsToDecode<DeviceTvSwitch>(R"({"ok": 1})"));

    const DeviceRpcEnvelope empty = decodeText<DeviceRpcEnvelope>("{}");
    // This tests whether the three fields are present, not what they hold. The next envelope has
    // "ok" set to false, which must remain distinct from a missing one.
    EXPECT_FALSE(empty.ok || empty.result || empty.error);
    const DeviceRpcEnvelope answered = decodeText<DeviceRpcEnvelope>(R"({"ok": false, "error": "busy", "result": [1, "a"]})");
    EXPECT_EQ(answered.ok, false);
    EXPECT_EQ(answered.error, "busy");
    // The result stays a raw JSON value, so an array of mixed types passes through unchanged.
    EXPECT_EQ(answered.result, JSONValue::array({1, "a"}));
    EXPECT_TRUE(failsToDecode<DeviceRpcEnvelope>(R"({"error": 5})"));
    EXPECT_TRUE(failsToDecode<DeviceRpcEnvelope>(R"({"ok": "no"})"));
}

namespace {

// Holds the keys a fit cannot do without; %1 is filled with true or false by QString::arg. Tests
// below also replace pieces of this text, so its spacing and key order matter to them.
const char *onlyRequiredFit = R"({"slug": "s", "label": "S", "class": "small", "fits": %1,
    "needs": {"memory_bytes": 1, "vram_bytes": 0, "disk_bytes": 2, "runtime": "on-device"},
    "licence": {"name": "L", "url": "u", "verified": true}})";

} // namespace

TEST(DeviceModelFits, FitsTakeTheirDefaultsAndFailOnWrongOrMissingRequiredKeys)
{
    for (const bool fits : {true, false}) {
        const DeviceModelFit fit =
            JSONDecoder::decode<DeviceModelFit>(QString::fromLatin1(onlyRequiredFit).arg(fits ? "true" : "false").toUtf8());
        // The "fits_hardware" key is missing from the text, so the field takes the value of
        // "fits". Running both values rules out a fixed default.
        EXPECT_EQ(fit.fitsHardware, fits);
        EXPECT_TRUE(fit.blurb.isEmpty() && fit.requirement.isEmpty() && fit.reason.isEmpty() && fit.publisher.isEmpty());
        EXPECT_FALSE(fit.resident || fit.installable || fit.build);
        EXPECT_EQ(fit.sizeBytes, 0);
        EXPECT_TRUE(fit.builds.isEmpty());
    }
    const QString fit = QString::fromLatin1(onlyRequiredFit).arg("true");
    // Changes one piece of the valid text and reports whether decoding then fails. The piece must
    // match the template exactly, since a replacement that finds nothing leaves the text valid and
    // the case untested.
    const auto failsWith = [&](const QString &from, const QString &to) {
        QString text = fit;
        text.replace(from, to);
        return failsToDecode<DeviceModelFit>(text.toUtf8().constData());
    };
    EXPECT_TRUE(failsWith(R"("slug": "s",)", ""));
    EXPECT_TRUE(failsWith(R"("fits": true)", R"("fits": null)"));
    // Null counts as missing, and the needs of a model have no default for this key. The device
    // profile further down does accept a null here.
    EXPECT_TRUE(failsWith(R"("vram_bytes": 0)", R"("vram_bytes": null)"));
    EXPECT_TRUE(failsWith(R"("verified": true)", R"("verified": "yes")"));
    EXPECT_TRUE(failsWith(R"("class": "small")", R"("class": "small", "blurb": 3)"));
    // The build has a format and nothing else. An incomplete build fails the whole fit instead of
    // being left out of the list.
    EXPECT_TRUE(failsWith(R"("class": "small")", R"("class": "small", "builds": [{"format": "gguf"}])"));
    // Both keys have defaults, so null is the same as leaving them out.
    EXPECT_FALSE(failsWith(R"("class": "small")", R"("class": "small", "reason": null, "size_bytes": null)"));

    const ModelBuild build = decodeText<ModelBuild>(R"({"format": "gguf", "runtime": "r", "memory_bytes": 5, "disk_bytes": 7})");
    // Without its own "size_bytes" a build takes the disk size, here 7. A fit without the key gets
    // 0 instead, as checked above.
    EXPECT_EQ(build.sizeBytes, 7);
    EXPECT_FALSE(build.installable || build.source);
    // The source is optional, but one that is present must be complete; a repository alone fails
    // the build.
    EXPECT_TRUE(failsToDecode<ModelBuild>(R"({"format": "gguf", "runtime": "r", "memory_bytes": 5, "disk_bytes": 7,
                                               "source": {"repository": "x"}})"));

    const DeviceModelProfile profile = decodeText<DeviceModelProfile>(R"({"vram_bytes": null})");
    EXPECT_EQ(profile, DeviceModelProfile{});
    EXPECT_TRUE(failsToDecode<DeviceModelProfile>(R"({"engines": "dyra"})"));
    // The list of classes is required, though it may be empty, as the next test shows.
    EXPECT_TRUE(failsToDecode<DeviceModelFits>(R"({"device_id": "d", "profile": {}})"));
}

TEST(DeviceModelFits, LookupsWalkClassesInOrder)
{
    const DeviceModelFits none = decodeText<DeviceModelFits>(R"({"device_id": "d", "profile": {}, "classes": []})");
    EXPECT_TRUE(none.models().isEmpty());
    EXPECT_FALSE(none.model("dyra-edge"));

    // The first model is added again to a later class under another label, so the lookup has two
    // candidates with one slug. This needs a sample with at least four classes.
    DeviceModelFits twice = DeviceModelFits::memorySample("d");
    DeviceModelFit copy = twice.classes[0].models[0];
    copy.label = "the later one";
    twice.classes[3].models.append(copy);
    // Duplicates are kept in the flat list: six models from the sample and the added copy. The
    // lookup below returns the one in the earlier class, with its original label.
    EXPECT_EQ(twice.models().size(), 7);
    EXPECT_EQ(twice.model("dyra-edge")->label, "Vorny Edge 4B");
    EXPECT_FALSE(twice.model("Dyra-Edge"));
}

TEST(DeviceModelFits, TheSampleReadsBackThroughPython)
{
    const DeviceModelFits sample = DeviceModelFits::memorySample("d-mbp");
    // This is 13 times 1,073,741,824 and does not fit in 32 bits, so the size needs a 64-bit
    // field.
    EXPECT_EQ(sample.model("gpt-oss-20b")->sizeBytes, 13958643712);
    EXPECT_EQ(sample.model("laguna-xs-2.1")->reason, u16(u"Needs 75 GB memory \u2014 this device has 64 GB."));
    EXPECT_EQ(sample.model("dyra")->requirement, u16(u"Needs 32 GB memory \u00b7 18 GB disk"));
    expectWrittenAs<DeviceModelFits>({{sample, {"device_id", "profile", "classes"}}});
    // A fit without a build writes an empty build list and no "build" key.
    expectWrittenAs<DeviceModelFit>({{*sample.model("dyra"),
                                      {"slug", "label", "blurb", "class", "requirement", "needs", "fits", "fits_hardware", "reason",
                                       "resident", "installable", "licence", "publisher", "size_bytes", "builds"}}});
    // The three sizes differ, so a copy with two of them swapped would not equal this build. The
    // total of 3 also differs from the disk size of 2, which tells a stored value from the
    // fallback.
    ModelBuild build{"gguf", "llama", 1, 2, 3, true, ModelSource{"hf/x", "main"}};
    expectWrittenAs<ModelBuild>({{build, {"format", "runtime", "memory_bytes", "disk_bytes", "size_bytes", "installable", "source"}}});
}

TEST(DeviceModelFits, AnInstallStartOfOnlyASlug)
{
    const ModelInstallStart start = decodeText<ModelInstallStart>(R"({"slug": "dyra"})");
    EXPECT_EQ(start, (ModelInstallStart{"dyra", false, false, std::nullopt, std::nullopt}));
    // Progress that is not known leaves no key, while 0 bytes done is a value and is written.
    expectWrittenAs<ModelInstallStart>({
        {start, {"slug", "started", "resident"}},
        {{"gpt-oss-20b", true, false, 0, 13958643712}, {"slug", "started", "resident", "bytes_done", "bytes_total"}},
    });
    EXPECT_TRUE(failsToDecode<ModelInstallStart>(R"({"started": true})"));
    // A quoted number fails the record here; it is not dropped as a device's port would be.
    EXPECT_TRUE(failsToDecode<ModelInstallStart>(R"({"slug": "s", "bytes_done": "0"})"));
}
