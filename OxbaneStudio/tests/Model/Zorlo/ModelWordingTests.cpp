/*
 * Pins the exact sentences and labels shown for model choices, along with the rules that pick
 * them: which addresses are local, when a device refuses a turn, what is sent for a choice and
 * which menu entries appear. Most tests call the free functions with plain values. The last one
 * drives a VornChatStore over an in-memory source, where select must update the stored setting,
 * the chats' faults and the device's model list together, and the refusal changes as roster and
 * devices arrive.
 */
#include "OxbaneStudio/Model/Zorlo/VornChatStore.h"

#include "VornAPIKit/Core/VornError.h"

#include "ZorloTestSupport.h"

#include "Platform/Settings/SettingsStore.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

using namespace OxbaneStudio;
using namespace OxbaneStudio::VornModelChoiceCopy;
using VornAPIKit::VornError;

namespace {

// Builds an online device with id "d1" and a fresh beat, so a test only changes the field it is
// about. Without a base the device publishes no address. The id matters: the menu entry
// "device:d1" and the model list stored for "d1" both rely on it.
VornInferenceDevice device(bool thisMachine, std::optional<QString> base = std::nullopt)
{
    return {.id = "d1", .name = "Studio box", .baseURL = base, .isOnline = true, .isThisMachine = thisMachine, .beatIsFresh = true};
}

TEST(ModelWording, LocalOnlyHosts)
{
    for (const char *host : {"127.0.0.1", "127.8.9.10", "LOCALHOST", "studio.localhost", "[::1]", "::", "fe80::1", "169.254.3.4", "0.0.0.0"})
        EXPECT_TRUE(isLocalOnly(QString::fromLatin1(host))) << host;
    for (const char *host : {"169.255.3.4", "10.0.0.2", "192.168.1.10", "127.0.0", "box.local", "0127.0.0.1", ""})
        EXPECT_FALSE(isLocalOnly(QString::fromLatin1(host))) << host;
    EXPECT_FALSE(isLocalOnly(std::nullopt));
}

TEST(ModelWording, DeviceAddressesAndRefusals)
{
    const VornDeviceModel model{"org/tiny-7b", std::nullopt, "http://127.0.0.1:8080/v1"};
    // For another machine the device's published address is used, as the model's loopback address
    // would lead back to this computer. For this machine the model's own address is used, cut to
    // scheme, host and port, so "/v1" is dropped.
    EXPECT_EQ(deviceBase(device(false, "http://10.0.0.5:8080"), model), QUrl("http://10.0.0.5:8080"));
    EXPECT_EQ(deviceBase(device(true, "http://10.0.0.5:8080"), model), QUrl("http://127.0.0.1:8080"));

    using Catalog = VornCatalogLoaded<std::vector<VornDeviceModel>>;
    const Catalog loaded{{model}};
    struct Case {
        std::optional<VornInferenceDevice> device;
        VornDeviceCatalogState catalog;
        QString model;
        std::optional<QString> refusal;
    } cases[] = {
        {std::nullopt, loaded, model.id, "That device is not in this workspace \u2014 pick another row."},
        {device(false, "http://10.0.0.5"), VornCatalogLoading{}, model.id, "Reading this server's models\u2026"},
        {device(false, "http://10.0.0.5"), VornCatalogFailed{"It broke."}, model.id, "It broke."},
        {device(false, "http://10.0.0.5"), loaded, "other", "Studio box no longer serves that model \u2014 pick another row."},
        {device(false, "http://10.0.0.5"), loaded, model.id, std::nullopt},
        {device(false, "http://localhost"), loaded, model.id,
         "Studio box publishes only a loopback address (127.0.0.1:8080) \u2014 nowhere this computer can send a turn."},
        {device(false), Catalog{{{"m", {}, {}}}}, "m", "Studio box publishes no address to send a turn to."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(deviceRefusal(c.device, c.catalog, c.model), c.refusal) << c.refusal.value_or("none").toStdString();

    // One device is changed step by step, so each sentence builds on the fields set before it. An
    // age of 4000 s reads "1 h ago" while the device is plainly offline, but "4000 s ago" once the
    // relay is disconnected with the beat still fresh. An unknown age leaves out the bracket.
    auto gone = device(false);
    gone.isOnline = false;
    EXPECT_EQ(offline(gone), "Studio box is offline.");
    gone.secondsSinceSeen = 4000;
    EXPECT_EQ(offline(gone), "Studio box is offline \u2014 last seen 1 h ago.");
    gone.relayConnected = false;
    EXPECT_EQ(offline(gone), "Studio box cannot be reached right now (last seen 4000 s ago).");
    gone.secondsSinceSeen = std::numeric_limits<int64_t>::max();
    EXPECT_EQ(offline(gone), "Studio box cannot be reached right now.");
}

TEST(ModelWording, NumbersInWords)
{
    // Units change exactly at 60, 3600 and 86400 seconds and the division rounds down: 3599 / 60
    // gives 59 min and 86399 / 3600 gives 23 h. A negative age stays in seconds with its sign.
    const std::pair<int64_t, const char *> seen[] = {{59, "59 s ago"}, {60, "1 min ago"}, {3599, "59 min ago"}, {3600, "1 h ago"},
                                                     {86399, "23 h ago"}, {86400, "1 d ago"}, {-5, "-5 s ago"}};
    for (const auto &[seconds, text] : seen)
        EXPECT_EQ(lastSeen(seconds), text);
    // Fractions are cut, not rounded, so 59.9 stays below a minute. Minutes never roll over into
    // hours: 3725 is 62 * 60 + 5, hence "62 m 05 s" with the seconds padded to two digits.
    // Negative time counts as zero.
    const std::pair<double, const char *> times[] = {{0, "0 s"}, {59.9, "59 s"}, {60, "1 m 00 s"}, {3725, "62 m 05 s"}, {-3, "0 s"}};
    for (const auto &[seconds, text] : times)
        EXPECT_EQ(elapsed(seconds), text);
    EXPECT_EQ(credits(1), "~1 credit per message");
    EXPECT_EQ(credits(0), "~0 credits per message");
    EXPECT_EQ(retrying(1), "Trying again \u00B7 1 attempt left");
    EXPECT_EQ(retrying(0), "Trying again \u00B7 0 attempts left");
    EXPECT_EQ(greeting(std::nullopt), "Hi there,");
    EXPECT_EQ(greeting("   "), "Hi there,");
    // The name is trimmed first and then cut at its first word; a name of blanks alone is treated
    // like a missing one.
    EXPECT_EQ(greeting("  Ada Lovelace"), "Hi Ada,");
    // A locked row shows its price until it has a reason, and the reason then takes the price's
    // place.
    VornModelRow locked{.id = "x", .family = "other", .familyLabel = "other", .label = "Big", .unlocked = false, .credits = 3};
    EXPECT_EQ(otherRowLine(locked), "Big \u00B7 ~3 credits per message");
    locked.reason = "Pro plan";
    EXPECT_EQ(otherRowLine(locked), "Big \u2014 Pro plan");
}

TEST(ModelWording, CatalogueFailuresInOneSentence)
{
    // For a rejected request the code inside the error picks the sentence, and an unknown code
    // falls back to the general one, as a plain HTTP 500 does. A missing name is replaced by "This
    // device".
    struct Case {
        std::optional<QString> name;
        VornError error;
        QString sentence;
    } cases[] = {
        {"Box", VornError::rejected(409, "device_offline"), "Box is not answering model requests right now."},
        {"Box", VornError::rejected(409, "capability_not_advertised"), "Box is not set up to serve models."},
        {"Box", VornError::rejected(409, "other"), "Box's model list did not load."},
        {std::nullopt, VornError::unreachable(), "This device did not answer \u2014 is the model server running at that address?"},
        {"Box", VornError::offline(), "No network connection \u2014 the model list could not be read."},
        {"Box", VornError::unauthorized(), "Sign in again to read Box's models."},
        {"Box", VornError::http(500), "Box's model list did not load."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(deviceCatalogFailure(c.name, std::make_exception_ptr(c.error)), c.sentence);
}

TEST(ModelWording, WireAndMenu)
{
    VornUIConfig config;
    config.defaultTier = "fast";
    // The two rows differ only in the lock; "r2" leaves unlocked at its default and so counts as
    // open.
    config.models = std::vector<VornModelRow>{
        {.id = "r1", .family = "other", .familyLabel = "other", .label = "Locked", .model = "m", .unlocked = false},
        {.id = "r2", .family = "other", .familyLabel = "other", .label = "Open", .model = "m"},
    };
    // A locked row sends the default tier without a model, as if nothing had been picked. An open
    // row sends its id "r2", not its model "m". Auto without a config and a device choice both
    // give an empty Wire.
    EXPECT_EQ(wire(VornModelChoice::Cloud{"r1"}, config), (Wire{"fast", std::nullopt}));
    EXPECT_EQ(wire(VornModelChoice::Cloud{"r2"}, config), (Wire{"fast", "r2"}));
    EXPECT_EQ(wire(VornModelChoice::Auto{}, std::nullopt), Wire{});
    EXPECT_EQ(wire(VornModelChoice::Device{"d", "m"}, config), Wire{});

    QStringList ids;
    for (const auto &entry : VornModelMenuEntry::entries({}, {}))
        ids << entry.id();
    EXPECT_EQ(ids, (QStringList{"auto", "addLocalAI"}));
    ids.clear();
    // Both cloud rows belong to the family "other", so they fold into the single entry "others".
    // The device comes before "auto", and "addLocalAI" stays last even when there is nothing else
    // to list.
    for (const auto &entry : VornModelMenuEntry::entries({device(true)}, *config.models))
        ids << entry.id();
    EXPECT_EQ(ids, (QStringList{"device:d1", "auto", "others", "addLocalAI"}));
}

TEST(ModelWording, SelectStoresClearsModelFaultsAndReadsTheDeviceModels)
{
    QTemporaryDir dir;
    Platform::Settings::SettingsStore settings(dir.filePath("s.ini"), QSettings::IniFormat);
    auto source = std::make_shared<MemoryVornAgentSource>();
    // Only "d1" has models here, which makes the later read for "d2" fail. The model has no
    // address of its own, so the one for a turn must come from the device.
    source->deviceModels["d1"] = {{"org/tiny-7b", "Tiny", std::nullopt}};
    VornChatStore store(source, &settings, {}, false);
    EXPECT_EQ(store.headerLabel(), "Zorlo \u00B7 Cloud");
    EXPECT_EQ(store.refusalReason(), std::nullopt);
    const auto first = store.current();
    // The two chats get different faults: one that asks for another model and one that asks for a
    // retry. Choosing a model settles only the first kind, so select must leave the second in
    // place.
    first->setFault(VornChatFault{"pick", VornChatFault::PickAnotherModel{}});
    first->setDraft("typed");
    const auto other = store.startChat();
    ASSERT_NE(other, first);
    other->setFault(VornChatFault{"keep", VornChatFault::TryAgain{}});

    int choiceNotices = 0;
    QObject::connect(&store, &VornChatStore::changed, [&](VornChatStore::Field f) { choiceNotices += f == VornChatStore::Field::choice; });
    // The choice is already Auto, so no change of choice is announced, but select still writes
    // "auto" to the settings and clears the fault. Returning early on an equal choice would break
    // both.
    store.select(VornModelChoice::Auto{});
    EXPECT_EQ(choiceNotices, 0);
    EXPECT_EQ(settings.value(VornModelChoice::settingsKey).toString(), "auto");
    EXPECT_FALSE(first->fault());
    EXPECT_TRUE(other->fault());

    const VornModelChoice picked = VornModelChoice::Device{"d1", "org/tiny-7b"};
    store.select(picked);
    EXPECT_EQ(store.composerName(), "Tiny"); // the lab answers at once
    EXPECT_EQ(store.refusalReason(), "Reading this server's models\u2026"); // no roster yet, device unknown
    // An unknown device is a reason to wait until the roster has been read, and a real refusal
    // afterwards.
    store.hasRoster = true;
    EXPECT_EQ(store.refusalReason(), "That device is not in this workspace \u2014 pick another row.");
    store.setDevices({device(false, "http://10.0.0.5:8080")});
    EXPECT_EQ(store.refusalReason(), std::nullopt);
    EXPECT_EQ(settings.value(VornModelChoice::settingsKey).toString(), "device:d1|org/tiny-7b");

    // With no catalogue to look the model up in, the name shown is the part of the id after the
    // slash. The failure says "This device" because "d2" is not among the store's devices and so
    // has no name.
    store.select(VornModelChoice::Device{"d2", "org/other-3b"});
    EXPECT_EQ(store.composerName(), "other-3b");
    EXPECT_EQ(store.deviceCatalog("d2"), VornDeviceCatalogState(VornCatalogFailed{"This device's model list did not load."}));
}

} // namespace
