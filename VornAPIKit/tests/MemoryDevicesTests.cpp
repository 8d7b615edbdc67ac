#include "TestSupport.h"

#include "VornAPIKit/Core/CredentialStore.h"
#include "VornAPIKit/Memory/MemoryDevicesService.h"
#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Models/DeviceListing.h"
#include "VornAPIKit/Models/DeviceRecords.h"

#include <gtest/gtest.h>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

struct Devices {
    MemorySeed seed = MemorySeed::makeDefault(DemoSecrets{});
    std::shared_ptr<MemoryCredentialStore> store = std::make_shared<MemoryCredentialStore>();
    MemoryDevicesService service{MemoryState::create(seed), store};

    Devices() { store->save({"a", "r", 1}); }

    // The seeded readable file of the laptop.
    QString notesPath() const
    {
        for (const auto &[folder, entries] : seed.deviceFiles.at("d-mbp"))
            for (const DeviceFileEntry &entry : entries)
                if (entry.name == u"notes.vorn")
                    return entry.path;
        return {};
    }
    QString home() const { return notesPath().chopped(QStringLiteral("/notes.vorn").size()); }
};

} // namespace

TEST(MemoryDevicesService, ListsTheSeededDevicesOnlyWhenSignedIn)
{
    Devices devices;
    const QList<Device> listed = run(devices.service.list());
    ASSERT_EQ(listed.size(), 4);
    EXPECT_EQ(listed[0].id, "d-mini");
    EXPECT_EQ(listed[3].id, "d-air");

    devices.store->clear();
    EXPECT_EQ(errorOf(devices.service.list()), VornError::unauthorized());
    EXPECT_EQ(errorOf(devices.service.readFile("d-mbp", devices.notesPath(), 0, 10)), VornError::unauthorized());
}

TEST(MemoryDevicesService, ReadsARangeOfTheStoredText)
{
    Devices devices;
    const QString notes = devices.notesPath();
    ASSERT_FALSE(notes.isEmpty());
    const struct {
        const char *device;
        int64_t offset;
        int length;
        QByteArray bytes;
    } cases[] = {
        {"d-mbp", 0, 1000, "# Notes\n\nHello from the memory device."},
        {"d-mbp", 2, 5, "Notes"},
        {"d-mini", 2, 5, "Notes"}, // the device id is not consulted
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
    EXPECT_EQ(errorOf(devices.service.readFile("d-mbp", notes, -1, 10)), VornError::rejected(400, "invalid_range"));
    EXPECT_EQ(errorOf(devices.service.readFile("d-mbp", notes, 0, -1)), VornError::rejected(400, "invalid_range"));
}
