/*
 * Checks how a device's folders and files are listed and read through two sources with the same
 * calls. The shell source builds a script for the device's flavour, runs it through a DeviceShell
 * and turns the printed text into entries; the RPC source passes the request to a devices service.
 * The tests climb from exact script text and parsing of fixed output, through a shell with
 * recorded answers, to real commands in a scratch folder. The RPC part runs against a memory
 * service and then a scripted server. Failures surface as VornError values, which are compared
 * whole.
 */
#include "LiveTestSupport.h"
#include "LocalHome.h"

#include "VornAPIKit/Core/CredentialStore.h"
#include "VornAPIKit/Fabric/DeviceFiles.h"
#include "VornAPIKit/Fabric/DeviceShell.h"
#include "VornAPIKit/Memory/MemoryDevicesService.h"
#include "VornAPIKit/Memory/MemoryState.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

// A shell that answers every run with one recorded result and keeps the scripts it was given.
class RecordedShell final : public DeviceShell {
public:
    explicit RecordedShell(ShellResult answer) : answer(std::move(answer)) {}

    QString host() const override { return QStringLiteral("bsd-box"); }
    using DeviceShell::run;
    // Ignores the second argument and answers without suspending. The using declaration above
    // keeps base overloads of run callable on this type, since an override would otherwise hide
    // them by name.
    QCoro::Task<ShellResult> run(QString script, std::optional<QString>, double timeout) const override
    {
        scripts->append(script);
        timeouts->append(timeout);
        co_return answer;
    }

    ShellResult answer;
    // The run method is const, yet it has to record its calls. It can append because only the
    // pointer is const there, not the list it points to.
    std::shared_ptr<QStringList> scripts = std::make_shared<QStringList>();
    std::shared_ptr<QList<double>> timeouts = std::make_shared<QList<double>>();
};

// The defaults describe a run that succeeded. Notes from the transport stay apart from the output,
// so a connection error is not parsed as a listing.
ShellResult recordedRun(const QString &output, int exitCode = 0, const QString &notes = {})
{
    ShellResult result;
    result.output = output;
    result.exitCode = exitCode;
    result.transportNotes = notes;
    return result;
}

// Keeps the order of the entries, so comparing the result also checks the order of the listing.
QStringList listedNames(const std::vector<DeviceFileEntry> &entries)
{
    QStringList out;
    for (const DeviceFileEntry &entry : entries)
        out << entry.name;
    return out;
}

// Returns a pointer into the listing, or null when no name matches. The listing must outlive the
// pointer; a temporary listing will do only within the same expression.
const DeviceFileEntry *entryNamed(const DeviceListing &listing, const QString &name)
{
    for (const DeviceFileEntry &entry : listing.entries)
        if (entry.name == name)
            return &entry;
    return nullptr;
}

void touchFile(const QString &path, const QByteArray &bytes = {})
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

} // namespace

TEST(DeviceFiles, ListScriptsNameTheStatOfTheFlavour)
{
    // A quote inside the path closes the quoted part, adds an escaped quote and opens it again:
    // o'brien becomes 'o'\''brien'. In this raw string \t and \n are two characters each, left for
    // GNU stat's --printf to expand.
    const QString gnu = ShellFileSource::listScript("/home/o'brien", Device::Flavor::linux);
    EXPECT_EQ(gnu, R"(cd -- '/home/o'\''brien' && LC_ALL=C find . -mindepth 1 -maxdepth 1 -exec stat --printf '%F\t%s\t%Y\t%n\n' {} +)");
    // Here the C++ compiler has already turned \t into real tabs, so the script carries no
    // backslash, as the last check confirms. No line feed is asked for because BSD stat ends each
    // record itself. The option -t %s prints times as seconds since the epoch, and an unknown
    // flavour gets this same script.
    const QString bsd = ShellFileSource::listScript("/Users/ann", Device::Flavor::mac);
    EXPECT_EQ(bsd, "cd -- '/Users/ann' && LC_ALL=C find . -mindepth 1 -maxdepth 1 -exec stat -t %s -f '%HT\t%z\t%m\t%N' {} +");
    EXPECT_EQ(ShellFileSource::listScript("/Users/ann", Device::Flavor::other), bsd);
    EXPECT_FALSE(bsd.contains(u'\\'));
}

TEST(DeviceFiles, ListingsParseLineByLine)
{
    // A good line has four fields split by tabs: type, size, time and name. The name takes the
    // rest of the line, so a tab inside it survives. Lines with too few fields or with an empty
    // name yield no entry, which is how the message from find disappears.
    const QString output = QStringLiteral(
        "directory\t4096\t1700000000\t./Projects\n"
        "Directory\t96\t1700000000.25\t./Music\n"
        "regular file\t812\t1700000001\t./notes.vorn\n"
        "symbolic link\t9\t1700000002\t./link-to-dir\n"
        "regular file\t+7\t 1700000003\t./with\ttab\n"
        "regular file\t-3\tyesterday\t./odd size\n"
        "regular file\t12kB\t1\t./not a size\n"
        "regular file\t99999999999999999999\t1\t./too big\n"
        "find: './locked': Permission denied\n"
        "regular file\t1\t1\t./\n"
        "regular file\t1\t1\t\n"
        "\n"
        "regular file\t1\t1\tno-prefix\n"
        "regular file\t1\t1\t././twice\n");
    // One leading "./" is removed and no more: "././twice" becomes "./twice", a bare "./" leaves
    // nothing and is dropped, and "no-prefix" stays as it is.
    const std::vector<DeviceFileEntry> entries = ShellFileSource::parseListing(output, "/home/ann");
    EXPECT_EQ(listedNames(entries), QStringList({"Projects", "Music", "notes.vorn", "link-to-dir", "with\ttab", "odd size", "not a size",
                                           "too big", "no-prefix", "./twice"}));
    ASSERT_EQ(entries.size(), 10u);
    // The line printed 4096 for this directory, but a directory's entry carries no size.
    EXPECT_EQ(entries[0], (DeviceFileEntry{"Projects", "/home/ann/Projects", true, std::nullopt,
                                           QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC)}));
    EXPECT_TRUE(entries[1].isDirectory); // BSD writes the word with a capital
    // The fraction of a second is kept: 1700000000.25 becomes 1700000000250 milliseconds.
    EXPECT_EQ(entries[1].modified, QDateTime::fromMSecsSinceEpoch(1700000000250, Qt::UTC));
    EXPECT_EQ(entries[2].size, 812);
    EXPECT_FALSE(entries[3].isDirectory); // a link to a directory is the link
    EXPECT_EQ(entries[3].size, 9);
    // Signs are accepted, so "+7" reads as 7 and "-3" below as -3.
    EXPECT_EQ(entries[4].size, 7);
    EXPECT_FALSE(entries[4].modified); // a blank before the time refuses it
    EXPECT_EQ(entries[4].path, "/home/ann/with\ttab");
    EXPECT_EQ(entries[5].size, -3);
    EXPECT_FALSE(entries[5].modified);
    // A size that is no plain number, or that does not fit in 64 bits, is left out while its entry
    // stays in the list.
    EXPECT_FALSE(entries[6].size);
    EXPECT_FALSE(entries[7].size);

    // A parent that already ends in a slash gets no second one; otherwise "/" would give "//etc".
    for (const auto &[parent, path] : {std::pair{"/", "/etc"}, std::pair{"/home/ann/", "/home/ann/etc"}, std::pair{"/home/ann", "/home/ann/etc"}})
        EXPECT_EQ(ShellFileSource::parseListing("directory\t1\t1\t./etc", parent)[0].path, path) << parent;
}

TEST(DeviceFiles, RecordedBsdOutputAndShellFailures)
{
    // As macOS's stat printed it for a home folder: its own line feed after every record.
    auto shell = std::make_shared<RecordedShell>(recordedRun("Directory\t128\t1699990000\t./Desktop\n"
                                                         "Regular File\t6148\t1699990001\t./.DS_Store\n"
                                                         "Symbolic Link\t22\t1699990002\t./Cloud\n"));
    const ShellFileSource source{shell, Device::Flavor::mac};
    const DeviceListing listing = run(source.list("/Users/ann"));
    EXPECT_EQ(listing.path, "/Users/ann");
    EXPECT_FALSE(listing.truncated);
    EXPECT_EQ(listedNames(listing.entries), QStringList({"Desktop", ".DS_Store", "Cloud"}));
    EXPECT_TRUE(listing.entries[0].isDirectory);
    EXPECT_EQ(listing.entries[1].size, 6148);
    // One listing runs one script, with the default timeout. A second call to the shell would
    // lengthen both lists and fail here.
    EXPECT_EQ(*shell->scripts, QStringList{ShellFileSource::listScript("/Users/ann", Device::Flavor::mac)});
    EXPECT_EQ(*shell->timeouts, QList<double>{ShellScript::defaultTimeout});

    // A non-zero exit is an error only when nothing was printed. With output, the entries found so
    // far are returned, so one unreadable item does not hide a whole folder. Transport notes,
    // where present, replace the general message.
    const struct {
        ShellResult result;
        std::optional<VornError> error;
        size_t entries;
    } runs[] = {
        {recordedRun("", 1), VornError::fabric("cannot list /x on bsd-box"), 0},
        {recordedRun("", -1), VornError::fabric("cannot list /x on bsd-box"), 0}, // timed out before printing
        {recordedRun("", 255, "ssh: connect to host box port 22: Connection refused"),
         VornError::fabric("ssh: connect to host box port 22: Connection refused"), 0},
        {recordedRun("regular file\t1\t1\t./a", 1), std::nullopt, 1}, // find met an unreadable entry
        {recordedRun("regular file\t1\t1\t./a", -1), std::nullopt, 1},
        {recordedRun("", 0), std::nullopt, 0},
    };
    for (const auto &c : runs) {
        const ShellFileSource failing{std::make_shared<RecordedShell>(c.result), Device::Flavor::linux};
        if (c.error)
            EXPECT_EQ(errorOf(failing.list("/x")), *c.error);
        else
            EXPECT_EQ(run(failing.list("/x")).entries.size(), c.entries);
    }

    // No output and a non-zero exit fail both calls, each with its own message. The second shell
    // below exits with 0 but answers "~", which is not an absolute path and so is refused as a
    // home.
    const ShellFileSource silent{std::make_shared<RecordedShell>(recordedRun("", 1)), Device::Flavor::mac};
    EXPECT_EQ(errorOf(silent.home()), VornError::fabric("bsd-box did not answer"));
    EXPECT_EQ(errorOf(silent.read("/x", 10)), VornError::fabric("cannot read /x on bsd-box"));
    const ShellFileSource relative{std::make_shared<RecordedShell>(recordedRun("~")), Device::Flavor::mac};
    EXPECT_EQ(errorOf(relative.home()), VornError::fabric("bsd-box did not answer"));
}

TEST(DeviceFiles, ReadScriptsAskForAtLeastOneByte)
{
    // Limits of 0 and -4 are raised to 1, because GNU head reads a negative count as "all but the
    // last bytes". The "--" keeps a path that begins with a dash from being read as an option.
    for (const auto &[limit, script] : {std::pair{0, "head -c 1 -- '/a b'"}, std::pair{-4, "head -c 1 -- '/a b'"},
                                        std::pair{4096, "head -c 4096 -- '/a b'"}}) {
        auto shell = std::make_shared<RecordedShell>(recordedRun("x"));
        EXPECT_EQ(run(ShellFileSource(shell, Device::Flavor::linux).read("/a b", limit)), "x");
        EXPECT_EQ(*shell->scripts, QStringList{script});
    }
}

class LocalFilesTest : public ::testing::Test {
protected:
    // The members below build on one another: home takes scratch and files takes shell, so the
    // order matters for construction and, in reverse, for destruction.
    QTemporaryDir scratch{QStringLiteral(OXB_TEST_TMP "/device-files-XXXXXX")};
    LocalHome home{scratch};
    std::shared_ptr<LocalShell> shell = std::make_shared<LocalShell>();
    ShellFileSource files{shell, Device::Flavor::linux};
};

TEST_F(LocalFilesTest, RealDirectoriesListWithGnuStat)
{
    // The quote in the folder's name sends the escaping through a real shell, not just through a
    // comparison of text.
    const QString root = scratch.filePath("o'brien's");
    ASSERT_TRUE(QDir().mkpath(root + "/sub dir"));
    touchFile(root + "/plain.txt", "hello");
    touchFile(root + "/.hidden", "h");
    touchFile(root + "/tab\there", "");
    touchFile(root + "/line\nbreak", "");
    ASSERT_TRUE(QFile::link(root + "/sub dir", root + "/to-sub"));

    const DeviceListing listing = run(files.list(root));
    EXPECT_EQ(listing.path, root);
    // The order in which find prints a folder is not defined, so the names are sorted before they
    // are compared.
    QStringList listed = listedNames(listing.entries);
    listed.sort();
    // A name holding a line feed is cut at it: the first piece stands as a name, the rest is a
    // line of too few fields.
    EXPECT_EQ(listed, QStringList({".hidden", "line", "plain.txt", "sub dir", "tab\there", "to-sub"}));
    EXPECT_EQ(entryNamed(listing, "plain.txt")->size, 5);
    EXPECT_EQ(entryNamed(listing, "plain.txt")->path, root + "/plain.txt");
    EXPECT_TRUE(entryNamed(listing, "plain.txt")->modified);
    EXPECT_TRUE(entryNamed(listing, "sub dir")->isDirectory);
    EXPECT_FALSE(entryNamed(listing, "sub dir")->size);
    const DeviceFileEntry *link = entryNamed(listing, "to-sub");
    EXPECT_FALSE(link->isDirectory);
    EXPECT_EQ(link->size, (root + "/sub dir").toUtf8().size()); // the link's own size: its target's path

    // A trailing slash on the folder must change neither the number of entries nor the joined
    // paths.
    EXPECT_EQ(run(files.list(root + "/")).entries.size(), listing.entries.size());
    EXPECT_EQ(entryNamed(run(files.list(root + "/")), "plain.txt")->path, root + "/plain.txt");

    // The local shell merges standard error into the output, so a missing folder lists empty.
    const DeviceListing missing = run(files.list(root + "/nowhere"));
    EXPECT_TRUE(missing.entries.empty());
}

TEST_F(LocalFilesTest, ReadsArePreviewsOfTheFilesStart)
{
    touchFile(scratch.filePath("text"), "first\nsecond\n\n\n");
    EXPECT_EQ(run(files.read(scratch.filePath("text"), 3)), "fir");
    // The limit of 0 became "head -c 1", hence one character instead of none.
    EXPECT_EQ(run(files.read(scratch.filePath("text"), 0)), "f");
    EXPECT_EQ(run(files.read(scratch.filePath("text"), 1000)), "first\nsecond"); // trailing line feeds trimmed
    touchFile(scratch.filePath("crlf"), "a\r\nb\r\n");
    // Carriage returns before line feeds are dropped as well, so the result is text for display
    // and not an exact copy of the bytes.
    EXPECT_EQ(run(files.read(scratch.filePath("crlf"), 100)), "a\nb");
    touchFile(scratch.filePath("binary"), QByteArray("\xff\xfeok", 4));
    // The bytes ff and fe are not valid UTF-8, and each comes back as one replacement character.
    // The explicit length of 4 covers both bytes and "ok".
    EXPECT_EQ(run(files.read(scratch.filePath("binary"), 100)), QString::fromUtf16(u"\ufffd\ufffdok").toUtf8());
    // A missing file is an error, whereas a missing folder lists as empty in the test above.
    EXPECT_EQ(errorOf(files.read(scratch.filePath("absent"), 10)),
              VornError::fabric("cannot read " + scratch.filePath("absent") + " on " + shell->host()));
    EXPECT_EQ(run(files.home()), QDir::homePath());
}

TEST_F(LocalFilesTest, AListingPastTheOutputBoundKeepsOnlyItsTail)
{
    const QString root = scratch.filePath("many");
    ASSERT_TRUE(QDir().mkpath(root));
    // The padding brings each name to 65 characters: four digits, a dash and 60 letters. An empty
    // file's line is then 100 bytes with its type, size, time and separators, so 65,536 bytes hold
    // about 655 lines, which lies between the bounds checked below.
    const QString padding(60, u'x');
    for (int i = 0; i < 1500; ++i)
        touchFile(root + QStringLiteral("/%1-").arg(i, 4, 10, QLatin1Char('0')) + padding);
    const DeviceListing listing = run(files.list(root));
    EXPECT_FALSE(listing.truncated);
    // About 100 bytes a line: 150,000 bytes printed, the last 65,536 kept, the note's line and
    // perhaps a cut first line dropped.
    EXPECT_GT(listing.entries.size(), 500u);
    EXPECT_LT(listing.entries.size(), 700u);
    // An ellipsis in a name would mean that the note about the cut output had been parsed as a
    // file.
    for (const DeviceFileEntry &entry : listing.entries)
        EXPECT_FALSE(entry.name.contains(u'\u2026')) << entry.name.toStdString();
}

// Adds nothing to its base and exists to give these tests a suite name of their own; server and
// liveBackend come from the base.
class RPCFilesTest : public ScriptedServerTest {};

TEST_F(RPCFilesTest, TheRpcSourceForwardsToEitherService)
{
    // The service and the test share this store, so clearing it further down signs the service
    // out.
    auto store = std::make_shared<MemoryCredentialStore>(VornTokens{"a", "r", 1});
    auto memory = std::make_shared<MemoryDevicesService>(MemoryState::create(MemorySeed::makeDefault(DemoSecrets{})), store);
    const QString home = DemoPeople::userHome;
    const RPCFileSource laptop{memory, "d-mbp", home};
    EXPECT_EQ(run(laptop.home()), home);
    EXPECT_EQ(listedNames(run(laptop.list(home)).entries), QStringList({"Projects", "notes.vorn"}));
    // Seven bytes cover exactly "# Notes".
    EXPECT_EQ(run(laptop.read(home + "/notes.vorn", 7)), "# Notes");
    EXPECT_EQ(errorOf(laptop.list(home + "/nowhere")), VornError::fabric("path_not_readable"));
    // The RPC source passes a negative length on and the service rejects it; the shell source
    // raises it to 1 instead.
    EXPECT_EQ(errorOf(laptop.read(home + "/notes.vorn", -1)), VornError::rejected(400, "invalid_range"));
    store->clear();
    const RPCFileSource gone{memory, "no-such-device", "/root"};
    EXPECT_EQ(run(gone.home()), "/root"); // asks nothing, so it answers signed out and unreachable
    EXPECT_EQ(errorOf(laptop.list(home)), VornError::unauthorized());

    // The blank in the device id must reach the server as %20 in the path, as the routes below
    // require.
    const RPCFileSource live{liveBackend()->devices(), "d 1", "/h"};
    scriptRoutes(*server, {{"/api/devices/d%201/rpc", {200, R"({"result": {"path": "/h", "entries": [{"name": "a", "path": "/h/a"}]}})"}}});
    EXPECT_EQ(listedNames(run(live.list("/h")).entries), QStringList{"a"});
    // File contents travel as base64 inside the JSON reply and are decoded before they are
    // returned.
    scriptRoutes(*server, {{"/api/devices/d%201/rpc", {200, R"({"result": {"data": "aGk="}})"}}});
    EXPECT_EQ(run(live.read("/h/a", 2)), "hi");
    // The limit goes out as "length" and reading starts at offset 0, so the source asks for the
    // start of the file as the shell one does.
    EXPECT_EQ(sentLines(*server),
              QStringList{R"(POST /api/devices/d%201/rpc {"capability":"fs","method":"read","params":{"length":2,"offset":0,"path":"/h/a"}})"});
}
