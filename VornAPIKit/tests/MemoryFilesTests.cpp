/*
 * Runs the in-memory files service through uploads, part uploads, listings and share links,
 * checking both the answers and the state behind them. Each test builds its own FilesWorld, so
 * numbering starts afresh and one test's files don't reach the next. Service calls return
 * coroutine tasks, which run() drives to a result, while openRefusal(), errorOf() and
 * fileOutcome() turn a failure into a value to compare. Time comes from the world's now field,
 * which the share test moves forward by hand. Two tests measure the process's memory, and another
 * compares a stored digest with that of the sha256sum program.
 */
#include "CapturedMessages.h"
#include "FileOutcome.h"
#include "TestSupport.h"

#include "VornAPIKit/Core/CredentialStore.h"
#include "VornAPIKit/Memory/MemoryBackend.h"
#include "VornAPIKit/Memory/MemoryFileStore.h"
#include "VornAPIKit/Memory/MemoryFilesService.h"
#include "VornAPIKit/Memory/MemorySeed.h"
#include "VornAPIKit/Memory/MemorySeedParts.h"
#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Models/FileRecords.h"
#include "VornAPIKit/Models/FileRefusal.h"
#include "PeakMemory.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

// Has no trailing slash here, while FilesWorld hands the service one with a slash. The share test
// expects linkOrigin + "/s/f/..." with a single slash, so the service has to drop the extra one.
const QString linkOrigin = QStringLiteral("https://links.test");

// Member order matters: files is initialised from state and store, so both must be declared above
// it. The constructor's clock lambda captures this, so a world has to stay where it was built; a
// copy would share the state but leave its clock reading the first world's now.
struct FilesWorld {
    std::shared_ptr<MemoryCredentialStore> store = std::make_shared<MemoryCredentialStore>(VornTokens{"a", "r", 1});
    std::shared_ptr<MemoryState> state = MemoryState::create(MemorySeed::makeDefault(DemoSecrets{}));
    MemoryFilesService files{state, store, linkOrigin + "/"};
    // Read afresh at each tick of the files clock, so assigning to it moves time for the calls
    // that follow.
    QDateTime now = QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9), Qt::UTC);

    FilesWorld()
    {
        state->setFilesClock([this] { return now; });
    }
    // Returns a copy taken in one turn. It is a snapshot: later service calls don't show in it, so
    // call it again after a change.
    MemoryState::Fields fields()
    {
        return state->transact([](MemoryState::Turn &turn) { return turn.fields; });
    }
    // A ready file filed under `folder` (none: the top).
    StoredFile filed(const QString &name, std::optional<QString> folder, int64_t size = 10)
    {
        // Inserting and filing happen in one turn. insertFile() puts the new file at the front of
        // the list, which is why first() is the row to overwrite with the copy that carries the
        // folder.
        return state->transact([&](MemoryState::Turn &turn) {
            StoredFile file = MemoryFileStore(turn).insertFile(name, "application/pdf", size);
            file.folderPath = folder;
            turn.fields.files.first() = file;
            return file;
        });
    }
};

// Drives the task and hands back the refusal it threw. If the upload opens after all, the test is
// marked as failed and a refusal with status 0 is returned, so the caller's comparisons fail as
// well instead of stopping the run. An exception of another type passes through.
FileRefusal openRefusal(QCoro::Task<FileUploadPlan> &&task)
{
    try {
        run(std::move(task));
    } catch (const FileRefusal &refusal) {
        return refusal;
    }
    ADD_FAILURE() << "the upload was opened";
    return FileRefusal(0, {});
}

// Fills the first three fields by position and leaves the rest empty. Tests that need a folder
// write the braces out themselves: the fifth value is a folder path, the sixth a relative path and
// the seventh the id of a tree folder.
FileUploadRequest request(QString filename, int64_t size, std::optional<QString> type = {})
{
    return FileUploadRequest{std::move(filename), std::move(type), size, {}, {}, {}, {}};
}

// The process's anonymous resident memory in KiB: what allocations take, without the code and
// libraries that a first call pages in.
qint64 residentKiB() { return PeakMemory::statusKiB("RssAnon:"); }

} // namespace

TEST(MemoryFiles, AVideoIsProcessingUntilItsFirstReadAndNewFilesComeFirst)
{
    FilesWorld world;
    const StoredFile clip = run(world.files.upload("clip.mp4", "video/mp4", QByteArray(20, 'v')));
    EXPECT_EQ(clip.id, "f-101");
    EXPECT_EQ(clip.state, FileState::processing);
    EXPECT_EQ(clip.category, "video");
    EXPECT_EQ(clip.playbackPath, "/files/f-101/playback");
    EXPECT_EQ(clip.mediaRef, "media:f-101");
    const StoredFile photo = run(world.files.upload("beach.jpg", "image/jpeg", QByteArray(5, 'p')));
    EXPECT_EQ(photo.category, "image");
    EXPECT_EQ(photo.playbackPath, std::nullopt);

    // The photo came later and stands at index 0, so index 1 is the clip. It is still processing
    // because listing doesn't count as a read; for the same reason the ready filter below finds
    // nothing until get() is called.
    EXPECT_EQ(run(world.files.list()).value(1).state, FileState::processing);
    EXPECT_TRUE(run(world.files.list(QString("video"), FileState::ready)).isEmpty());
    const StoredFile read = run(world.files.get(clip.id));
    EXPECT_EQ(read.state, FileState::ready);
    EXPECT_EQ(read.durationMs, 12400);
    EXPECT_EQ(read.width, 1080);
    EXPECT_EQ(read.height, 608);
    EXPECT_EQ(read.hasAudio, true);
    EXPECT_EQ(read.posterPath, "/files/f-101/poster");
    // A null category means no filter, so both the video and the image come back.
    const QList<StoredFile> all = run(world.files.list(QString(), std::nullopt));
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0].id, photo.id);
    // Compares whole records, which shows that the first read stored the ready state and the
    // dimensions rather than just returning them.
    EXPECT_EQ(run(world.files.list(QString("video"), FileState::ready)), QList<StoredFile>{read});
    // A caller polling for the video sees it ready at its first look.
    EXPECT_EQ(run(world.files.waitUntilReady(clip.id, [](double) -> QCoro::Task<> { co_return; })).state, FileState::ready);
    // An unknown file id gives a VornError here, whereas upload and share calls report the same
    // 404 as a FileRefusal. Callers have to expect both kinds.
    EXPECT_EQ(errorOf(world.files.get("f-none")), VornError::rejected(404, "not_found"));
}

TEST(MemoryFiles, PartUploadsPlanFourBytePartsAndCompleteOnlyWhenWhole)
{
    FilesWorld world;
    // Ten bytes in parts of four make 4 + 4 + 2, hence three parts.
    const FileUploadPlan plan = run(world.files.openUpload(request("clip.mp4", 10)));
    EXPECT_EQ(plan.partSize, 4);
    EXPECT_EQ(plan.partCount, 3);
    EXPECT_EQ(plan.mode, "proxy");
    EXPECT_EQ(plan.kind, "video");
    // Stops the test on a wrong count, since the loop and the steps below index parts 0 to 2.
    ASSERT_EQ(plan.parts.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(plan.parts[i].url, "/api/files/uploads/" + plan.uploadId + "/parts/" + QString::number(i + 1));

    const QByteArray bytes = "0123456789";
    run(world.files.uploadPart(plan.parts[0], bytes.mid(0, 4)));
    run(world.files.uploadPart(plan.parts[1], bytes.mid(4, 4)));
    run(world.files.uploadPart(plan.parts[2], bytes.mid(8, 1))); // one byte short
    // The lambdas run in the loop below, not while the table is built, and their order counts. The
    // short third part blocks completion, sending it again with two bytes replaces it, completion
    // then succeeds, and from there on the upload takes no more parts. fileOutcome() turns each
    // result into text: "ok", or the refusal's status and code.
    const struct {
        const char *label;
        std::function<QString()> step;
        QString outcome;
    } steps[] = {
        {"a short last part", [&] { return fileOutcome(world.files.completeUpload(plan.uploadId)); }, "refusal 409 upload_incomplete"},
        {"the whole part again", [&] { return fileOutcome(world.files.uploadPart(plan.parts[2], bytes.mid(8, 2))); }, "ok"},
        {"complete", [&] { return fileOutcome(world.files.completeUpload(plan.uploadId)); }, "ok"},
        {"a part after completion", [&] { return fileOutcome(world.files.uploadPart(plan.parts[0], "0123")); },
         "refusal 410 upload_expired"},
        {"a part address without uploads", [&] { return fileOutcome(world.files.uploadPart({1, "/api/files/x/parts/1"}, "0123")); },
         "refusal 410 upload_expired"},
        {"a part of no upload", [&] { return fileOutcome(world.files.uploadPart({1, "/api/files/uploads/up-9/parts/1"}, "")); },
         "refusal 410 upload_expired"},
        {"complete no upload", [&] { return fileOutcome(world.files.completeUpload("up-none")); }, "refusal 404 not_found"},
    };
    for (const auto &s : steps)
        EXPECT_EQ(s.step(), s.outcome) << s.label;

    // Completing a finished upload answers with the file already made. The id stays the same and
    // the listing still holds one file, so a caller may repeat the call after losing the answer.
    const StoredFile done = run(world.files.completeUpload(plan.uploadId));
    EXPECT_EQ(done.sha256, MemoryUpload::sha256Hex(bytes));
    EXPECT_EQ(run(world.files.completeUpload(plan.uploadId)).id, done.id);
    EXPECT_EQ(run(world.files.list()).size(), 1);
    // Deleting the file keeps the upload's copy; aborting the upload ends it.
    run(world.files.delete_(done.id));
    // Deleting a file that is already gone succeeds quietly; the second abort below behaves alike.
    run(world.files.delete_(done.id));
    EXPECT_EQ(run(world.files.completeUpload(plan.uploadId)), done);
    run(world.files.abortUpload(plan.uploadId));
    run(world.files.abortUpload(plan.uploadId));
    EXPECT_EQ(fileOutcome(world.files.completeUpload(plan.uploadId)), "refusal 404 not_found");

    // Nothing to send: one empty part completes it; a video without compression is ready at once.
    FileUploadRequest empty = request("still.mov", 0);
    // Turning compression off skips the processing stage, so the video is ready without a read and
    // has no duration filled in.
    empty.compress = false;
    const FileUploadPlan none = run(world.files.openUpload(empty));
    ASSERT_EQ(none.parts.size(), 1u);
    EXPECT_EQ(none.parts[0].number, 1);
    run(world.files.uploadPart(none.parts[0], {}));
    const StoredFile still = run(world.files.completeUpload(none.uploadId));
    EXPECT_EQ(still.state, FileState::ready);
    EXPECT_FALSE(still.compress);
    EXPECT_EQ(still.durationMs, std::nullopt);
}

TEST(MemoryFiles, OpeningRefusesTypesClimbsStrangeFoldersAndSizesPastTheBound)
{
    FilesWorld world;
    // Each call uses up a number from the state's counter. "probe-" is six characters long, so
    // mid(6) leaves the number; if a refused opening had taken one, the second probe would be more
    // than one above the first.
    const auto counter = [&] { return world.state->nextId("probe"); };
    const QString before = counter();
    // An empty sentence means the message isn't checked. Name and type are judged separately, so
    // either one is enough for a 415: page.txt fails by its HTML type, run.js by its ending
    // despite text/plain, and Setup.EXE shows that case doesn't matter. The path a/../b would
    // resolve to a place inside the library and is still refused for its ".." piece.
    const struct {
        const char *label;
        FileUploadRequest request;
        int status;
        QString code;
        QString sentence;
    } cases[] = {
        {"an executable, tiny", request("Setup.EXE", 3), 415, "type_not_accepted", ""},
        {"HTML by its type", request("page.txt", 3, QString("text/html")), 415, "type_not_accepted", ""},
        {"a script by its name", request("run.js", 3, QString("text/plain")), 415, "type_not_accepted", ""},
        {"a relative path that climbs", {"", {}, 3, {}, {}, QString("../x.png"), {}}, 400, "bad_request",
         "A folder cannot climb out of the library."},
        {"a folder path that climbs", {"x.png", {}, 3, {}, QString("a/../b"), {}, {}}, 400, "bad_request",
         "A folder cannot climb out of the library."},
        {"a folder of no tree", {"x.png", {}, 3, {}, {}, {}, QString("f-elsewhere")}, 400, "bad_request",
         "That folder is not in this workspace."},
    };
    for (const auto &c : cases) {
        const FileRefusal refusal = openRefusal(world.files.openUpload(c.request));
        EXPECT_EQ(refusal.status, c.status) << c.label;
        EXPECT_EQ(refusal.code, c.code) << c.label;
        if (!c.sentence.isEmpty()) {
            EXPECT_EQ(refusal.serverMessage, c.sentence) << c.label;
        }
    }
    // Refusals take no number: the next id follows the last one made.
    EXPECT_EQ(counter().mid(6).toInt(), before.mid(6).toInt() + 1);
    EXPECT_TRUE(world.fields().uploads.empty());

    // Folder paths are split at both kinds of slash, trimmed, and stripped of empty and "."
    // pieces: " a / ./b\c/ " becomes a/b/c. In that row the name still comes from the relative
    // path, z.jpg, though its folders x/y are ignored. With a tree folder id, the path is appended
    // to that folder's own path.
    const struct {
        const char *label;
        FileUploadRequest request;
        QString name;
        std::optional<QString> folder;
    } named[] = {
        {"the relative path's last piece and folders", {"", {}, 3, {}, {}, QString("Photos/2024/beach.jpg"), {}}, "beach.jpg",
         QString("Photos/2024")},
        {"a folder path wins over the relative one", {"", {}, 3, {}, QString(" a / ./b\\c/ "), QString("x/y/z.jpg"), {}}, "z.jpg",
         QString("a/b/c")},
        {"no name at all", {"", {}, 3, {}, {}, {}, {}}, "upload", std::nullopt},
        {"a slash is the top", {"n.png", {}, 3, {}, QString("/"), {}, {}}, "n.png", std::nullopt},
        {"under a tree folder", {"n.png", {}, 3, {}, QString("drafts"), {}, MemoryFoldersSeed::appsBeach}, "n.png",
         QString("Apps/Beach Report/drafts")},
    };
    for (const auto &c : named) {
        const FileUploadPlan plan = run(world.files.openUpload(c.request));
        EXPECT_EQ(plan.folderPath, c.folder) << c.label;
        // The name is read from the stored upload; at() throws if the opening left no row under
        // the plan's id.
        const MemoryUpload upload = world.fields().uploads.at(plan.uploadId);
        EXPECT_EQ(upload.name, c.name) << c.label;
    }
}

TEST(MemoryFiles, PartUploadsTakeUpToOneGibibyteAndPlanItWithoutHoldingItsParts)
{
    FilesWorld world;
    // One byte past 1 GiB is the smallest size refused. The second size, 2147483648, no longer
    // fits a signed 32-bit integer, so a narrowed size would show up here. The cast comes before
    // the shift to keep the arithmetic in 64 bits.
    for (const int64_t size : {(int64_t(1) << 30) + 1, int64_t(2) << 30}) {
        const FileRefusal refusal = openRefusal(world.files.openUpload(request("clip.mp4", size)));
        EXPECT_EQ(refusal.status, 413) << size;
        EXPECT_EQ(refusal.code, "file_too_large") << size;
        EXPECT_EQ(refusal.serverMessage, "This file is too large — files on the Free plan can be up to 1 GiB each.") << size;
        EXPECT_EQ(refusal.upgradeURL, "/settings/billing") << size;
        EXPECT_EQ(refusal.limitBytes, 1073741824) << size;
    }
    run(world.files.openUpload(request("warm.mp4", 10))); // the plan's own code, paged in once
    const qint64 before = residentKiB();
    const FileUploadPlan plan = run(world.files.openUpload(request("clip.mp4", int64_t(1) << 30)));
    // Even one byte for each of the 268435456 parts would take 262144 KiB, so a limit of 1024 KiB
    // holds only if the parts are worked out on demand.
    EXPECT_LE(residentKiB() - before, 1024);
    EXPECT_EQ(plan.partCount, 268435456);
    ASSERT_EQ(plan.parts.size(), 268435456u);
    EXPECT_EQ(plan.parts[0], (FileUploadPart{1, "/api/files/uploads/" + plan.uploadId + "/parts/1", "PUT"}));
    EXPECT_EQ(plan.parts.back().url, "/api/files/uploads/" + plan.uploadId + "/parts/268435456");
    // Part numbers run from 1 to partCount; one past the end gives no part rather than an address
    // the upload would refuse.
    EXPECT_EQ(plan.parts.withNumber(268435457), std::nullopt);
}


// The driver sends a file's parts without holding the file a second time: the upload keeps its
// bytes once, and the peak grows by little more than the file.
TEST(MemoryFiles, TheDriverHoldsALargeFileOnce)
{
    FilesWorld world;
    QTemporaryDir folder(QStringLiteral(OXB_TEST_TMP "/memory-files-XXXXXX"));
    const QString path = folder.filePath("take.wav");
    // Three bytes past a multiple of four, so the last part is a short one.
    constexpr qsizetype size = 48 * 1024 * 1024 + 3;
    QByteArray digest;
    {
        // The block frees this buffer before the peak is reset, leaving just the digest. Otherwise
        // the test's own copy would count in the baseline and blur the measurement.
        QByteArray bytes(size, Qt::Uninitialized);
        // The multiplier alone would repeat every 256 bytes. Adding i >> 9 shifts the pattern
        // every 512 bytes, so parts stored in the wrong place are more likely to change the
        // digest.
        for (qsizetype i = 0; i < size; ++i)
            bytes[i] = char(i * 131 + (i >> 9));
        digest = MemoryUpload::sha256Hex(bytes).toLatin1();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), size);
    }
    PeakMemory::resetPeak();
    const qint64 base = PeakMemory::peakKiB();
    // The request says size 0, yet the stored size is checked against the file: the driver
    // measures the file itself.
    const StoredFile stored = run(world.files.uploadInParts(QUrl::fromLocalFile(path), request("take.wav", 0), {}));
    const qint64 grown = PeakMemory::peakKiB() - base;
    EXPECT_EQ(stored.sha256, QString::fromLatin1(digest));
    EXPECT_EQ(stored.sizeBytes, size);
    // The file is 49152 KiB, so the limit is 73728 KiB. One copy plus working memory fits; two
    // copies, 98304 KiB, would not.
    EXPECT_LT(grown, qint64(size / 1024) * 3 / 2) << grown << " KiB for a file of " << size / 1024 << " KiB";
}

TEST(MemoryFiles, TheDriverStoresARealFileWhoseDigestIsTheFilesOwn)
{
    FilesWorld world;
    QTemporaryDir folder(QStringLiteral(OXB_TEST_TMP "/memory-files-XXXXXX"));
    const QString path = folder.filePath("take.wav");
    QByteArray bytes(40003, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 131 + (i >> 9));
    {
        // Leaving this block closes the file and flushes it, which has to happen before sha256sum
        // and the service read it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QProcess sum;
    sum.start(QStringLiteral("sha256sum"), {path});
    // Waits without a time limit, and is false if the program could not be started.
    ASSERT_TRUE(sum.waitForFinished(-1));

    std::vector<FileUploadProgress> reports;
    const StoredFile stored = run(world.files.uploadInParts(QUrl::fromLocalFile(path), request("take.wav", 0),
                                                            [&](const FileUploadProgress &p) { reports.push_back(p); }));
    // sha256sum prints the digest as 64 hex digits followed by the file name, so the first 64
    // characters are the digest.
    EXPECT_EQ(stored.sha256, QString::fromLatin1(sum.readAllStandardOutput().left(64)));
    EXPECT_EQ(stored.sizeBytes, bytes.size());
    // 40003 bytes make 10000 full parts and one of three bytes. The driver reports once for all
    // 10001 parts, not once per part.
    EXPECT_EQ(reports, (std::vector<FileUploadProgress>{{40003, 40003, 10001, 10001}}));

    // A single upload from a file records its size without reading it.
    reports.clear();
    // The given name wins over the path's own take.wav.
    const StoredFile whole = run(world.files.upload(QUrl::fromLocalFile(path), QString("renamed.bin"), std::nullopt,
                                                    [&](const FileUploadProgress &p) { reports.push_back(p); }));
    EXPECT_EQ(whole.originalFilename, "renamed.bin");
    EXPECT_EQ(whole.sizeBytes, 40003);
    EXPECT_EQ(reports, (std::vector<FileUploadProgress>{{40003, 40003, 1, 1}}));
}

TEST(MemoryFiles, ListingsFilterByFolderAndChildFoldersCountEveryDepth)
{
    FilesWorld world;
    // The sizes are powers of ten, so a folder's total tells which files were counted: 110 for a
    // is mid.pdf plus deep.pdf one level further down.
    world.filed("top.pdf", std::nullopt, 1);
    world.filed("deep.pdf", QString("a/b"), 10);
    world.filed("mid.pdf", QString("a"), 100);
    world.filed("other.pdf", QString("Z"), 1000);
    // Writes a listing as file names, a space, then path=count/bytes for each folder. The space is
    // there even when both halves are empty, hence the " " expected for a folder with nothing in
    // it.
    const auto names = [](const FilesListing &listing) {
        QStringList files, folders;
        for (const StoredFile &f : listing.files)
            files << *f.originalFilename;
        for (const VornFolder &f : listing.folders)
            folders << QStringLiteral("%1=%2/%3").arg(f.path).arg(f.fileCount).arg(f.sizeBytes);
        return files.join(u',') + u' ' + folders.join(u',');
    };
    // No folder and "/" differ: the first lists files from every depth, the second just those
    // filed at the top, and both show the top-level folders. Asking for a gives its direct file
    // and the child a/b, whose counts leave out mid.pdf.
    const struct {
        const char *label;
        std::optional<QString> folder;
        QString shown;
    } cases[] = {
        {"no folder", std::nullopt, "other.pdf,mid.pdf,deep.pdf,top.pdf a=2/110,Z=1/1000"},
        {"the top", QString("/"), "top.pdf a=2/110,Z=1/1000"},
        {"a", QString(" a/"), "mid.pdf a/b=1/10"},
        {"a/b", QString("a\\b"), "deep.pdf "},
        {"nothing there", QString("q"), " "},
    };
    for (const auto &c : cases)
        EXPECT_EQ(names(run(world.files.listing(c.folder, std::nullopt, std::nullopt))), c.shown) << c.label;
    // The category filter empties the file list but leaves the folder counts as they were.
    EXPECT_EQ(names(run(world.files.listing(QString("/"), QString("video"), std::nullopt))), " a=2/110,Z=1/1000");

    // The tree folder's id stands for this path, so a file filed by path is found by id as well.
    world.filed("beach.pdf", QString("Apps/Beach Report"));
    EXPECT_EQ(names(run(world.files.listingByFolderID(MemoryFoldersSeed::appsBeach, std::nullopt, std::nullopt))), "beach.pdf ");
    EXPECT_EQ(errorOf(world.files.listingByFolderID("f-none", std::nullopt, std::nullopt)), VornError::rejected(404, "not_found"));
}

TEST(MemoryFiles, ShareLinksFollowTheClockAndKeepNoPassword)
{
    FilesWorld world;
    // Set up before the password is first used, so that the check at the end covers the calls that
    // handle it.
    CapturedMessages messages;
    const StoredFile file = run(world.files.upload("menu.pdf", "application/pdf", "x"));
    const StoredFile other = run(world.files.upload("other.pdf", "application/pdf", "x"));
    const QString secret = QStringLiteral("harbour-gate-77");

    // Files, links and tokens draw on one counter: the two uploads took 101 and 102, so this link
    // is 103 and its token 104.
    const FileShare never = run(world.files.createShare(file.id, {FileShareRequest::Expiry::never(), secret, {}}));
    EXPECT_EQ(never.id, "file-share-103");
    EXPECT_EQ(never.token, "file-share-token-104");
    EXPECT_EQ(never.url, linkOrigin + "/s/f/file-share-token-104");
    EXPECT_EQ(never.createdAt, "2026-03-05T14:07:09Z");
    EXPECT_EQ(never.expiresAt, std::nullopt);
    EXPECT_TRUE(never.hasPassword);
    world.now = world.now.addSecs(1);
    // The server's default is seven days from the clock's current time, now one second later than
    // for the first link. An empty password counts as none.
    const FileShare week = run(world.files.createShare(file.id, {FileShareRequest::Expiry::serverDefault(), QString(""), 2}));
    EXPECT_EQ(week.expiresAt, "2026-03-12T14:07:10Z");
    EXPECT_FALSE(week.hasPassword);
    EXPECT_EQ(week.maxDownloads, 2);
    const FileShare day = run(world.files.createShare(file.id, {FileShareRequest::Expiry::inDays(1), {}, {}}));
    run(world.files.createShare(other.id, {FileShareRequest::Expiry::inDays(1), {}, {}}));

    const auto statuses = [&] {
        QStringList out;
        // Links come newest first, and without token or url: those are given out when the link is
        // created, so a caller must keep them then.
        for (const FileShare &s : run(world.files.shares(file.id))) {
            EXPECT_FALSE(s.token || s.url) << s.id.toStdString();
            out << s.id + u'=' + s.status;
        }
        return out.join(u' ');
    };
    EXPECT_EQ(statuses(), "file-share-107=active file-share-105=active file-share-103=active");
    // Brings the clock to 14:07:10 on 6 March, the exact second at which the one-day link ends. It
    // already counts as expired, so the end time itself is outside the link's life.
    world.now = world.now.addSecs(86400);
    EXPECT_EQ(statuses(), "file-share-107=expired file-share-105=active file-share-103=active");
    // An expired link can still be revoked, and revoked then takes the place of expired as its
    // status.
    const FileShare revoked = run(world.files.revokeShare(file.id, day.id));
    EXPECT_EQ(revoked.status, "revoked");
    world.now = world.now.addSecs(60);
    // Revoking again a minute later keeps the first time.
    EXPECT_EQ(run(world.files.revokeShare(file.id, day.id)).revokedAt, revoked.revokedAt);
    EXPECT_FALSE(revoked.token);

    const struct {
        const char *label;
        std::function<QString()> call;
        QString outcome;
    } refused[] = {
        {"a link of another file", [&] { return fileOutcome(world.files.revokeShare(other.id, day.id)); }, "refusal 404 not_found"},
        {"a password of three", [&] { return fileOutcome(world.files.createShare(file.id, {FileShareRequest::Expiry::never(), QString("abc"), {}})); },
         "error " + VornError::rejected(400, "invalid_password").errorDescription()},
        {"a link of no file", [&] { return fileOutcome(world.files.shares("f-none")); }, "refusal 404 not_found"},
    };
    // Taken before the refused calls, so the comparison after the loop shows that they changed no
    // row.
    const auto rowsBefore = world.fields().fileShares;
    for (const auto &c : refused)
        EXPECT_EQ(c.call(), c.outcome) << c.label;
    EXPECT_EQ(world.fields().fileShares, rowsBefore);

    // Only a salted digest is kept, and nothing was logged with the password in it.
    const MemoryFileShareRow &row = rowsBefore.first();
    ASSERT_TRUE(row.password);
    EXPECT_TRUE(row.password->startsWith("pbkdf2-sha256$100000$"));
    // Digesting the same password again gives another text because of the salt, so stored digests
    // can't be compared with == to check a password.
    EXPECT_NE(*row.password, MemoryFileStore::passwordDigest(secret));
    for (const MemoryFileShareRow &r : rowsBefore)
        for (const QString &field : {r.id, r.token, r.fileId, r.password.value_or(QString()), r.createdBy})
            EXPECT_FALSE(field.contains(secret));
    for (const QString &message : messages.take())
        EXPECT_FALSE(message.contains(secret)) << message.toStdString();

    // Deleting the file takes its links with it.
    run(world.files.delete_(file.id));
    EXPECT_EQ(fileOutcome(world.files.shares(file.id)), "refusal 404 not_found");
    // Of four links, three belonged to the deleted file; the one on the other file stays.
    EXPECT_EQ(world.fields().fileShares.size(), 1);
}

TEST(MemoryFiles, EveryOperationNeedsASignIn)
{
    FilesWorld world;
    const StoredFile file = run(world.files.upload("a.pdf", "application/pdf", "x"));
    // The file is uploaded while signed in, so the calls below use an id that exists and fail for
    // want of a sign-in alone.
    world.store->clear();
    // The paths that don't exist show the order of checks: the sign-in is tested before the local
    // file, or these calls would report a file error instead.
    const std::function<QString()> calls[] = {
        [&] { return fileOutcome(world.files.list()); },
        [&] { return fileOutcome(world.files.get(file.id)); },
        [&] { return fileOutcome(world.files.upload("b.pdf", "application/pdf", "x")); },
        [&] { return fileOutcome(world.files.upload(QUrl::fromLocalFile("/nonexistent"), {}, {}, {})); },
        [&] { return fileOutcome(world.files.delete_(file.id)); },
        [&] { return fileOutcome(world.files.openUpload(request("a.mp4", 4))); },
        [&] { return fileOutcome(world.files.uploadInParts(QUrl::fromLocalFile("/nonexistent"), request("a.mp4", 4), {})); },
        [&] { return fileOutcome(world.files.listing(std::nullopt, std::nullopt, std::nullopt)); },
        [&] { return fileOutcome(world.files.shares(file.id)); },
        [&] { return fileOutcome(world.files.createShare(file.id, {})); },
        [&] { return fileOutcome(world.files.revokeShare(file.id, "s")); },
    };
    for (const auto &call : calls)
        EXPECT_EQ(call(), "error " + VornError::unauthorized().errorDescription());
    // Neither the refused uploads nor the refused delete changed the files. fields() reads the
    // state directly and needs no sign-in.
    EXPECT_EQ(world.fields().files.size(), 1);
}
