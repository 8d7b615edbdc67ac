/*
 * Stores files in the shared state and takes them in through multi-part uploads. An upload is
 * opened with a plan, receives its parts in whatever order they come, and on completion becomes a
 * file at the head of the list. Folders are not records on this side: they are paths on the files,
 * and the folder listing is worked out from those paths, while folder ids are first translated to
 * a path through the document store's tree. Refusals are thrown with a status, a code and a
 * message for the user.
 */
#include "VornAPIKit/Memory/MemoryFileStore.h"

#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Memory/MemoryDocStore.h"
#include "VornAPIKit/Models/FileRefusal.h"
#include "VornAPIKit/Models/FileUploads.h"
#include "VornAPIKit/Models/FolderRecords.h"
#include "VornAPIKit/Services/FilesService.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include <algorithm>
#include <cstring>
#include <map>

namespace VornAPIKit {

namespace {

// Compared with the end of the lower-cased name, so "Setup.EXE" is refused while "setup.exe.zip"
// is not. Entries must be lower case and include the dot.
const QStringList &refusedEndings()
{
    static const QStringList endings{QStringLiteral(".exe"), QStringLiteral(".msi"), QStringLiteral(".bat"),
                                     QStringLiteral(".cmd"), QStringLiteral(".com"), QStringLiteral(".scr"),
                                     QStringLiteral(".html"), QStringLiteral(".htm"), QStringLiteral(".js")};
    return endings;
}

FileRefusal typeNotAccepted()
{
    return FileRefusal(415, QStringLiteral("type_not_accepted"),
                       QStringLiteral("Harbex does not keep this kind of file — pictures, video, audio, PDFs, documents, "
                                      "spreadsheets, slides, text, archives and project files go in."));
}

// Besides the message this carries a path to the billing settings and the limit itself, so a
// client can offer a way forward.
FileRefusal uploadTooLarge()
{
    return FileRefusal(413, QStringLiteral("file_too_large"),
                       QStringLiteral("This file is too large — files on the Free plan can be up to 1 GiB each."),
                       QStringLiteral("/settings/billing"), MemoryFileStore::uploadLimit);
}

FileRefusal climbing()
{
    return FileRefusal(400, QStringLiteral("bad_request"), QStringLiteral("A folder cannot climb out of the library."));
}

FileRefusal foreignFolder()
{
    return FileRefusal(400, QStringLiteral("bad_request"), QStringLiteral("That folder is not in this workspace."));
}

// Used for a part address that cannot be read, an upload that is unknown or aborted, and one that
// is already complete.
FileRefusal expired()
{
    return FileRefusal(410, QStringLiteral("upload_expired"),
                       QStringLiteral("This upload is no longer open. Start the upload again."));
}

QStringList pieces(const QString &text, const QRegularExpression &separators)
{
    return text.split(separators, Qt::SkipEmptyParts);
}

QStringList slashPieces(const QString &text) { return text.split(u'/', Qt::SkipEmptyParts); }

// Strips only spaces and tabs, so other white space, such as a line break, stays part of a name.
// Text made up of nothing else becomes empty.
QString trimmedSpacesAndTabs(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && (text[start] == u' ' || text[start] == u'\t'))
        ++start;
    while (end > start && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
        --end;
    return text.mid(start, end - start);
}

} // namespace

// --- Static rules ---

std::optional<QString> MemoryUpload::normalizeFolder(const QString &path)
{
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    QStringList kept;
    for (const QString &piece : pieces(path, separators)) {
        const QString trimmed = trimmedSpacesAndTabs(piece);
        if (!trimmed.isEmpty() && trimmed != u".")
            kept.append(trimmed);
    }
    // No pieces left means the top of the library, which is expressed as no value and not as an
    // empty string.
    if (kept.isEmpty())
        return std::nullopt;
    return kept.join(u'/');
}

// Finds the direct subfolders of a parent and adds up everything below each. With parent "a", a
// 10-byte file in "a/b" and a 5-byte one in "a/b/c" yield the single child "a/b" with 2 files and
// 15 bytes.
QList<VornFolder> MemoryUpload::childFolders(const std::optional<QString> &parent, const QList<StoredFile> &files)
{
    std::map<QString, VornFolder> children;
    for (const StoredFile &file : files) {
        if (!file.folderPath)
            continue;
        QString rest = *file.folderPath;
        if (parent) {
            // The trailing slash keeps "ab" from passing as a child of "a", and also leaves out
            // files that lie directly in the parent.
            const QString prefix = *parent + u'/';
            if (!rest.startsWith(prefix))
                continue;
            rest = rest.mid(prefix.size());
        }
        const QStringList names = slashPieces(rest);
        if (names.isEmpty())
            continue;
        const QString path = parent ? *parent + u'/' + names.first() : names.first();
        VornFolder &child = children[path];
        child.name = names.first();
        child.path = path;
        child.fileCount += 1;
        child.sizeBytes += file.sizeBytes;
    }
    QList<VornFolder> out;
    for (auto &[path, folder] : children)
        out.append(folder);
    // Ignores case. Names that differ only in case keep the order of the map, so the result does
    // not vary between calls.
    std::stable_sort(out.begin(), out.end(),
                     [](const VornFolder &a, const VornFolder &b) { return a.name.toLower() < b.name.toLower(); });
    return out;
}

// Cuts a run of data into parts numbered upwards from the first and puts each in its place. The
// given part size must be above zero, or the loop would make no progress through non-empty data.
void MemoryUpload::receive(int64_t first, QByteArrayView data, int64_t partSize)
{
    const int64_t whole = std::max<int64_t>(size, 0);
    const int64_t ranges = MemoryFileStore::rangeCount(size);
    const int64_t rangeSize = MemoryFileStore::partSize;
    // The flags are set up when the first data arrives, one per range of the declared size, which
    // must not change after that.
    if (received.empty())
        received.assign(size_t(ranges), false);
    // Full length for all ranges but the last, which gets the rest. Taking ranges of 4 bytes for
    // illustration, a size of 10 gives 4, 4 and 2; a size of 0 gives one range of length 0.
    const auto rangeLength = [&](int64_t number) { return std::min(number * rangeSize, whole) - (number - 1) * rangeSize; };
    const auto mark = [&](int64_t number, bool arrived) {
        auto bit = received[size_t(number - 1)];
        // Adds the change and not simply one: a part sent twice counts once, and a range that
        // loses its valid part is subtracted again.
        receivedCount += int64_t(arrived) - int64_t(bool(bit));
        bit = arrived;
    };
    int64_t number = first;
    qsizetype offset = 0;
    // Runs at least once, so that empty data still delivers the one empty part an empty file
    // needs.
    do {
        const qsizetype length = qsizetype(std::min<int64_t>(partSize, data.size() - offset));
        const QByteArrayView part = data.sliced(offset, length);
        // A part counts only if its number exists and its length is exactly that of its range.
        // Anything else is kept aside.
        if (number >= 1 && number <= ranges && length == rangeLength(number)) {
            if (length > 0) {
                // Untouched pages of a file's room cost nothing until its parts arrive.
                if (bytes.isEmpty())
                    bytes = QByteArray(qsizetype(whole), Qt::Uninitialized);
                // The position follows from the number alone, so parts may arrive out of order and
                // a repeated part overwrites the earlier one.
                std::memcpy(bytes.data() + (number - 1) * rangeSize, part.data(), size_t(length));
            }
            mark(number, true);
            if (!strays.empty())
                strays.erase(number);
        } else {
            // A part of the wrong length withdraws an earlier good one under the same number, so
            // the upload stays incomplete until that part is sent properly again.
            if (number >= 1 && number <= ranges)
                mark(number, false);
            // Copied, because the view points into the caller's buffer and may not outlive this
            // call.
            strays[number] = part.toByteArray();
        }
        offset += length;
        ++number;
    } while (offset < data.size());
}

// Compares two counts and does not scan the flags. Before any part arrives the count is 0 and at
// least 1 is needed, so an empty file is not whole until its empty part has come.
bool MemoryUpload::isWhole(int64_t) const { return receivedCount == MemoryFileStore::rangeCount(size); }

QString MemoryUpload::sha256Hex(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// --- Files ---

StoredFile MemoryFileStore::insertFile(const QString &filename, const QString &contentType, int64_t bytes)
{
    StoredFile file;
    file.id = turn.nextId(QStringLiteral("f"));
    file.publicPath = QStringLiteral("/files/") + file.id + QStringLiteral("/file");
    file.originalFilename = filename;
    file.contentType = contentType;
    const bool video = contentType.startsWith(u"video/");
    file.category = video ? QStringLiteral("video")
                          : contentType.startsWith(u"image/") ? QStringLiteral("image") : QStringLiteral("file");
    file.sizeBytes = bytes;
    file.createdAt = MemoryState::stamp();
    // A video waits for readFile() to finish it; everything else can be used at once.
    file.state = video ? FileState::processing : FileState::ready;
    if (video) {
        file.playbackPath = QStringLiteral("/files/") + file.id + QStringLiteral("/playback");
        file.mediaRef = QStringLiteral("media:") + file.id;
    }
    file.permissions = Permissions();
    file.compress = true;
    // New files go to the front, so the list runs newest first. completeUpload() depends on this
    // to find the file again.
    turn.fields.files.prepend(file);
    // The caller gets a copy; changes to it reach the state only if they are written back.
    return file;
}

// Looking up a file can change it, so this is not a plain read: the first call on a processing
// video completes it, and later calls return the same facts.
std::optional<StoredFile> MemoryFileStore::readFile(const QString &id)
{
    for (StoredFile &file : turn.fields.files) {
        if (file.id != id)
            continue;
        if (file.state == FileState::processing) {
            // The simulated platform finishes a video the first time anyone looks at it.
            file.state = FileState::ready;
            file.durationMs = 12400;
            file.width = 1080;
            file.height = 608;
            file.hasAudio = true;
            file.posterPath = QStringLiteral("/files/") + id + QStringLiteral("/poster");
        }
        return file;
    }
    return std::nullopt;
}

void MemoryFileStore::removeFile(const QString &id)
{
    turn.fields.files.removeIf([&](const StoredFile &file) { return file.id == id; });
    // The file's links go with it, so no share row is left pointing at a file that no longer
    // exists.
    turn.fields.fileShares.removeIf([&](const MemoryFileShareRow &row) { return row.fileId == id; });
}

// No folder means files from everywhere, whereas a folder that normalizes to nothing, such as "/",
// means only files at the top.
FilesListing MemoryFileStore::listing(const std::optional<QString> &folder, const std::optional<QString> &category,
                                      const std::optional<FileState> &state) const
{
    const QList<StoredFile> &files = turn.fields.files;
    const std::optional<QString> normalized = folder ? MemoryUpload::normalizeFolder(*folder) : std::nullopt;
    FilesListing out;
    for (const StoredFile &file : FilesService::matching(files, category, state)) {
        // The test on folder itself tells those two cases apart, as the normalized value is absent
        // in both.
        if (folder && file.folderPath != normalized)
            continue;
        out.files.append(file);
    }
    // Built from all files and not from the filtered ones, so folder counts and sizes stay the
    // same whatever category or state is asked for.
    out.folders = MemoryUpload::childFolders(normalized, files);
    return out;
}

std::optional<QString> MemoryFileStore::treePath(const QString &folderID) const
{
    // Kept in a local for the whole function because the map below holds pointers into it.
    const QList<Folder> tree = MemoryDocStore(turn).folderTree();
    std::map<QString, const Folder *> byId;
    for (const Folder &folder : tree)
        byId.emplace(folder.id, &folder);
    if (!byId.count(folderID))
        return std::nullopt;
    QStringList names;
    std::optional<QString> current = folderID;
    // Bounded: a cycle in stored parents can never walk forever.
    while (current && names.size() < folderDepth) {
        // A parent that is not in the tree ends the walk, and the path then starts at the highest
        // folder found.
        const auto found = byId.find(*current);
        if (found == byId.end())
            break;
        // The walk goes upward, so each name is put in front: "Q3" and then its parent "Reports"
        // give "Reports/Q3".
        names.prepend(trimmedSpacesAndTabs(found->second->name));
        current = found->second->parentId;
    }
    return names.join(u'/');
}

FilesListing MemoryFileStore::listingByFolderID(const QString &folderID, const std::optional<QString> &category,
                                                const std::optional<FileState> &state) const
{
    const std::optional<QString> path = treePath(folderID);
    // An unknown folder id is an error here; an existing folder without files gives a listing with
    // no files.
    if (!path)
        throw VornError::rejected(404, QStringLiteral("not_found"));
    return listing(*path, category, state);
}

// --- Part uploads ---

FileUploadPlan MemoryFileStore::openUpload(const FileUploadRequest &request)
{
    // All refusals come before the upload is recorded, so a rejected request leaves nothing in the
    // state to clean up.
    const QString relative = request.relativePath.value_or(QString());
    const QStringList relativePieces = slashPieces(relative);
    // Falls back from the given name to the last piece of the relative path and then to a fixed
    // word: "raw/a.csv" without a filename is stored as "a.csv".
    const QString name = !request.filename.isEmpty() ? request.filename
                         : !relativePieces.isEmpty() ? relativePieces.last()
                                                     : QStringLiteral("upload");
    const QString contentType = FileUploads::contentType(name, request.contentType);
    const QString lowered = name.toLower();
    if (contentType == u"text/html" ||
        std::any_of(refusedEndings().begin(), refusedEndings().end(), [&](const QString &e) { return lowered.endsWith(e); }))
        throw typeNotAccepted();
    // A file of exactly the limit is accepted.
    if (request.sizeBytes > uploadLimit)
        throw uploadTooLarge();
    // Looks at the same path the folder is taken from below, where an explicit folder wins over
    // the relative path. Only a whole piece counts, so a name like "v1..2" passes.
    if (slashPieces(request.folderPath.value_or(relative)).contains(QStringLiteral("..")))
        throw climbing();

    std::optional<QString> folder;
    if (request.folderPath)
        folder = MemoryUpload::normalizeFolder(*request.folderPath);
    else if (relative.contains(u'/'))
        folder = MemoryUpload::normalizeFolder(relative.left(relative.lastIndexOf(u'/')));
    // The folder id gives the base and the path from the request goes beneath it: "Reports/Q3"
    // with the relative path "raw/a.csv" ends up as "Reports/Q3/raw".
    if (request.folderId && !request.folderId->isEmpty()) {
        std::optional<QString> path = treePath(*request.folderId);
        if (!path)
            throw foreignFolder();
        if (folder)
            *path += u'/' + *folder;
        folder = MemoryUpload::normalizeFolder(*path);
    }

    const QString uploadId = turn.nextId(QStringLiteral("up"));
    const bool compress = request.compress.value_or(true);
    MemoryUpload upload;
    upload.name = name;
    upload.contentType = contentType;
    upload.size = request.sizeBytes;
    upload.compress = compress;
    upload.folder = folder;
    turn.fields.uploads[uploadId] = std::move(upload);

    FileUploadPlan plan;
    plan.uploadId = uploadId;
    plan.partSize = partSize;
    plan.mode = QStringLiteral("proxy");
    plan.partCount = rangeCount(request.sizeBytes);
    // The upload id is part of each address, and receiveParts() reads it back from there, so the
    // two must agree on the piece "uploads" being followed by the id.
    plan.parts = FileUploadParts::numbered(plan.partCount, QStringLiteral("/api/files/uploads/") + uploadId + QStringLiteral("/parts/"),
                                           QStringLiteral("PUT"));
    // The part before the slash, so "image/png" gives "image".
    const QStringList typePieces = slashPieces(contentType);
    if (!typePieces.isEmpty())
        plan.kind = typePieces.first();
    plan.compress = compress;
    plan.folderPath = folder;
    return plan;
}

void MemoryFileStore::receivePart(const FileUploadPart &part, const QByteArray &data)
{
    // A size of 0 tells receiveParts() to treat all the data as one part.
    receiveParts(part, data, 0);
}

void MemoryFileStore::receiveParts(const FileUploadPart &first, QByteArrayView data, int64_t partSizeOfRun)
{
    const QStringList names = slashPieces(first.url);
    // The id is whatever follows "uploads", so an address with a different prefix works as well.
    const qsizetype at = names.indexOf(QStringLiteral("uploads"));
    if (at < 0 || at + 1 >= names.size())
        throw expired();
    const auto found = turn.fields.uploads.find(names[at + 1]);
    // A finished upload takes no more parts, since its file and checksum are already fixed.
    if (found == turn.fields.uploads.end() || found->second.done)
        throw expired();
    // Without a given size the data's own length is used, raised to 1 when empty, which keeps the
    // size above zero as receive() needs.
    found->second.receive(first.number, data, partSizeOfRun > 0 ? partSizeOfRun : std::max<int64_t>(data.size(), 1));
}

// Rounds up: exactly one part size gives 1, one byte more gives 2. An empty file still needs one
// part, which is what lets it be completed.
int64_t MemoryFileStore::rangeCount(int64_t sizeBytes) { return sizeBytes <= 0 ? 1 : (sizeBytes + partSize - 1) / partSize; }

StoredFile MemoryFileStore::completeUpload(const QString &id)
{
    const auto found = turn.fields.uploads.find(id);
    if (found == turn.fields.uploads.end())
        throw FileRefusal(404, QStringLiteral("not_found"), QStringLiteral("This upload does not exist."));
    MemoryUpload &upload = found->second;
    // Completing again returns the file as it was at the first completion and does not add a
    // second one.
    if (upload.done)
        return *upload.done;

    if (!upload.isWhole(partSize))
        throw FileRefusal(409, QStringLiteral("upload_incomplete"), QStringLiteral("Some parts of this file have not been uploaded yet."));

    // The file is already in the list at this point, but without checksum and folder. Those are
    // filled in on the copy and written back below.
    StoredFile file = insertFile(upload.name, upload.contentType, upload.size);
    // The parts already lie joined, in range order.
    file.sha256 = MemoryUpload::sha256Hex(upload.bytes);
    file.folderPath = upload.folder;
    file.compress = upload.compress;
    // Without compression there is nothing to process: a video is ready at once (with no facts).
    if (file.state == FileState::processing && !upload.compress)
        file.state = FileState::ready;
    // Replaces the entry just put at the front, so nothing may be added to the list between the
    // insertion and this line.
    turn.fields.files.first() = file;
    // The upload record stays, marked as done, so that a repeated completion finds its answer and
    // late parts are turned away.
    upload.done = file;
    return file;
}

// An unknown id is ignored. Aborting after completion drops only the upload record; the finished
// file stays in the list.
void MemoryFileStore::abortUpload(const QString &id) { turn.fields.uploads.erase(id); }

} // namespace VornAPIKit
