#include "Platform/Files/ExportWrites.h"
#include "Platform/Files/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <sys/stat.h>

using Platform::Files::WholeFile;

namespace {

std::string contentOf(const QByteArray& path)
{
    std::ifstream in(path.constData());
    return std::string(std::istreambuf_iterator<char>(in), {});
}

mode_t modeOf(const QByteArray& path)
{
    struct stat info {};
    return ::stat(path.constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

} // namespace

// Every way one write ends, as the disk shows it: the file's bytes and mode, the one file in its
// folder, the failure said. A write that fails or that its gate holds back leaves the old file as it
// was and no temporary file beside it; one that lands puts in place the mode its readers ask for,
// having written its bytes under the temporary name the leftovers' sweep looks for.
TEST(WholeFile, AWriteLandsWholeOrLeavesTheOldFileAndNoTemporary)
{
    struct Row {
        const char* what;
        void (*change)(WholeFile::How& how);
        const char* after; // the file's bytes
        mode_t mode;
        const char* failure; // its words, null when none
        const char* temporary; // how the temporary file's name begins; null for one without a name
    };
    const Row rows[] = {
        {"a private file over one its group reads", [](WholeFile::How& how) { how.readers = WholeFile::Readers::owner; }, "new", 0600,
         nullptr, ".settings.conf."},
        {"the mode kept, through Qt's name for the temporary",
         [](WholeFile::How& how) {
             how.readers = WholeFile::Readers::asReplaced;
             how.temporaries = WholeFile::Temporaries::qt;
         },
         "new", 0640, nullptr, "settings.conf."},
        {"a write that flushes nothing, on a disk whose syncs fail",
         [](WholeFile::How& how) {
             how.flush = false;
             how.sync = [](int) { return errno = EIO, -1; };
         },
         "new", 0644, nullptr, ".settings.conf."},
        {"the flush fails", [](WholeFile::How& how) { how.sync = [](int) { return errno = EIO, -1; }; }, "old", 0640,
         "Cannot flush to disk", ".settings.conf."},
        {"the rename refused",
         [](WholeFile::How& how) { how.rename = [](const char*, const char*) { return errno = EIO, -1; }; }, "old", 0640,
         "Cannot replace", ".settings.conf."},
        {"the gate's rename refused",
         [](WholeFile::How& how) {
             how.rename = [](const char*, const char*) { return errno = EIO, -1; };
             how.gate = [](const std::function<bool()>& rename) { return rename(), true; };
         },
         "old", 0640, "Cannot replace", ".settings.conf."},
        {"the gate holds it back for a newer write", [](WholeFile::How& how) { how.gate = [](const auto&) { return false; }; },
         "old", 0640, nullptr, ".settings.conf."},
        // Unnamed until in place: heard through its link under /proc.
        {"unnamed, the mode kept",
         [](WholeFile::How& how) {
             how.unnamed = true;
             how.readers = WholeFile::Readers::asReplaced;
         },
         "new", 0640, nullptr, nullptr},
        {"unnamed, the flush fails",
         [](WholeFile::How& how) {
             how.unnamed = true;
             how.sync = [](int) { return errno = EIO, -1; };
         },
         "old", 0640, "Cannot flush to disk", nullptr},
        {"unnamed, the rename over the file refused",
         [](WholeFile::How& how) {
             how.unnamed = true;
             how.rename = [](const char*, const char*) { return errno = EIO, -1; };
         },
         "old", 0640, "Cannot replace", nullptr},
        {"unnamed, held back by the gate",
         [](WholeFile::How& how) {
             how.unnamed = true;
             how.gate = [](const auto&) { return false; };
         },
         "old", 0640, nullptr, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QTemporaryDir dir(OXB_TEST_TMP "/whole-XXXXXX");
        const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("settings.conf")));
        std::ofstream(path.constData()) << "old";
        ASSERT_EQ(::chmod(path.constData(), 0640), 0);
        WholeFile::How how;
        QByteArray heard;
        how.written = [&](const QByteArray& temporary) { heard = temporary; };
        row.change(how);

        const auto failure = WholeFile::replace(path, "new", how);
        EXPECT_EQ(failure ? std::string(failure->what) : "", row.failure ? row.failure : "");
        if (failure)
            EXPECT_EQ(failure->error, EIO);
        EXPECT_EQ(contentOf(path), row.after);
        EXPECT_EQ(modeOf(path), row.mode);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(' ').toStdString(),
                  "settings.conf");
        if (!row.temporary) {
            EXPECT_TRUE(heard.startsWith("/proc/self/fd/")) << heard.constData();
            continue;
        }
        const QByteArray name = heard.mid(heard.lastIndexOf('/') + 1);
        EXPECT_TRUE(name.startsWith(row.temporary) && name.size() == qsizetype(std::strlen(row.temporary)) + 6)
            << name.constData();
    }
}

// A process that ended while an export was under a name beside its file (a file system without
// unnamed files, or the moment between the link and the rename) left that name: the next export of
// the file, through the exports' writer, removes it. Another process's write of the file under way
// (newer than this process) and another file's leftover stay.
TEST(WholeFile, AnExportRemovesWhatAnEndedExportOfItsFileLeftBesideIt)
{
    QTemporaryDir dir(OXB_TEST_TMP "/leftover-XXXXXX");
    const auto pathOf = [&](const char* name) { return QFile::encodeName(dir.filePath(QString::fromUtf8(name))); };
    const QByteArray sheet = pathOf("sheet.csv");
    std::ofstream(sheet.constData()) << "old";
    // Each made as the named fallback makes it, and cut before its rename.
    const auto cutWrite = [](const QByteArray& path, bool endedProcess) {
        QByteArray temporary;
        EXPECT_FALSE(WholeFile::writeBeside(path, "half", WholeFile::How{}, &temporary));
        if (endedProcess) {
            const timespec anHourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
            EXPECT_EQ(::utimensat(AT_FDCWD, temporary.constData(), anHourAgo, 0), 0);
        }
        return QString::fromLocal8Bit(temporary.mid(temporary.lastIndexOf('/') + 1));
    };
    const QString ended = cutWrite(sheet, true);
    const QString underWay = cutWrite(sheet, false);
    const QString othersLeftover = cutWrite(pathOf("other.csv"), true);

    std::promise<bool> kept;
    Platform::Files::ExportWrites::shared().write(sheet, "new", [&](bool inPlace) { kept.set_value(inPlace); });
    ASSERT_TRUE(kept.get_future().get());

    EXPECT_EQ(contentOf(sheet), "new");
    const QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_FALSE(left.contains(ended)) << ended.toStdString();
    EXPECT_TRUE(left.contains(underWay)) << underWay.toStdString();
    EXPECT_TRUE(left.contains(othersLeftover)) << othersLeftover.toStdString();
    EXPECT_EQ(left.size(), 3) << left.join(' ').toStdString();
}
