/*
 * Decodes and encodes stored files, folders, images and the listings that hold them, and words the
 * audio details of a file for display. Reading goes through WireReader, where each member is read
 * either strictly or with a fallback; writing goes through WireWriter. File states travel as text,
 * with one conversion in each direction. The caption helpers are free functions that leave out
 * unusable values, and StoredFile feeds its own fields to them.
 */
#include "VornAPIKit/Models/StoredFile.h"

#include "VornAPIKit/Core/JSONDecoder.h"
#include "VornAPIKit/Models/WireRecord.h"

#include <cmath>
#include <limits>

namespace VornAPIKit {

// These strings are the wire format, and fileState compares against them, so both directions
// change together.
QString rawValue(FileState state)
{
    switch (state) {
    case FileState::ready:
        return QStringLiteral("ready");
    case FileState::processing:
        return QStringLiteral("processing");
    case FileState::failed:
        return QStringLiteral("failed");
    }
    return {};
}

// An exact, case-sensitive match. Unknown text gives none, leaving each caller to decide:
// decodeFileState throws, while StoredFile::decode falls back to ready.
std::optional<FileState> fileState(const QString &raw)
{
    for (FileState state : allFileStates)
        if (rawValue(state) == raw)
            return state;
    return std::nullopt;
}

// The strict reading of a state, for places where an unknown one must stop the decode. The error
// carries the decoder's own path, so it points at the state value.
FileState decodeFileState(const JSONDecoder &decoder)
{
    if (const std::optional<FileState> state = fileState(decoder.string()))
        return *state;
    throw DecodingError(DecodingError::Kind::dataCorrupted, decoder.codingPath(),
                        QStringLiteral("Not a state of a stored file."));
}

FileUse FileUse::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // The values fill the record by position, and both are strings, so swapping them would compile
    // and silently mix up id and name.
    return {r.text("site_id", QString()), r.lenientText("site_name").value_or(QString())};
}

nlohmann::ordered_json FileUse::toWire() const
{
    return WireWriter().text("site_id", siteId).text("site_name", siteName).done();
}

// --- Audio captions ---

QString sampleRateWords(std::optional<int> sampleRate)
{
    if (!sampleRate || *sampleRate < 1)
        return {};
    // One decimal of kHz, halves away from zero: 22,050 Hz is 22.1 kHz.
    const double kilohertz = std::round(double(*sampleRate) / 100.0) / 10.0;
    // A whole number of kHz drops the decimal: 48000 gives "48 kHz", while 44100 gives "44.1 kHz".
    // The comparison works on the rounded value, so 47,960 Hz also reads "48 kHz".
    if (kilohertz == std::trunc(kilohertz))
        return QString::number(int64_t(kilohertz)) + QStringLiteral(" kHz");
    return QString::asprintf("%.1f kHz", kilohertz);
}

// Gives minutes and seconds below an hour, and hours in front from there on. 65,000 ms is "1:05"
// and 3,725,000 ms is "1:02:05". Zero is a real duration and reads "0:00"; only a missing or
// negative one gives an empty string.
QString audioDurationWords(std::optional<int64_t> durationMs)
{
    if (!durationMs || *durationMs < 0)
        return {};
    // Rounding comes before the choice of format, so 3,599,500 ms becomes 3600 seconds and reads
    // "1:00:00", never "60:00".
    const int64_t seconds = int64_t(std::round(double(*durationMs) / 1000.0));
    const auto twoDigits = [](int64_t n) { return QStringLiteral("%1").arg(n, 2, 10, QChar(u'0')); };
    if (seconds < 3600)
        return QString::number(seconds / 60) + u':' + twoDigits(seconds % 60);
    return QString::number(seconds / 3600) + u':' + twoDigits(seconds % 3600 / 60) + u':' + twoDigits(seconds % 60);
}

// Joins only the pieces that have something to say, so no separator is left dangling. 44100, 16, 2
// and 65,000 ms give "44.1 kHz / 16-bit / 2 ch / 1:05"; with no usable value the result is empty.
QString audioSubtitle(std::optional<int> sampleRate, std::optional<int> bitDepth, std::optional<int> channels,
                      std::optional<int64_t> durationMs)
{
    QStringList pieces;
    if (const QString rate = sampleRateWords(sampleRate); !rate.isEmpty())
        pieces << rate;
    if (bitDepth && *bitDepth > 0)
        pieces << QString::number(*bitDepth) + QStringLiteral("-bit");
    if (channels && *channels > 0)
        pieces << QString::number(*channels) + QStringLiteral(" ch");
    if (const QString duration = audioDurationWords(durationMs); !duration.isEmpty())
        pieces << duration;
    return pieces.join(QStringLiteral(" / "));
}

// --- Stored files ---

StoredFile StoredFile::make(QString id, QString publicPath, std::optional<QString> originalFilename,
                            QString contentType, QString category, int64_t sizeBytes, QString createdAt,
                            FileState state, std::optional<QString> failure, std::optional<int64_t> durationMs,
                            std::optional<int> width, std::optional<int> height, std::optional<bool> hasAudio,
                            std::optional<QString> posterPath, std::optional<QString> playbackPath,
                            std::optional<QString> mediaRef, QList<FileUse> usedBy, Permissions permissions,
                            std::optional<QString> sha256, std::optional<QString> folderPath, bool compress,
                            std::optional<int> sampleRate, std::optional<int> bitDepth, std::optional<int> channels,
                            std::optional<QString> folderId)
{
    // Fields are assigned by name because the parameter order differs from the grouping here: the
    // audio numbers and folderId come last in the signature. Several neighbouring parameters share
    // a type, such as width and height or the three audio numbers, so a swapped argument compiles
    // without complaint. Values are stored as given, without checks.
    StoredFile f;
    f.id = std::move(id);
    f.publicPath = std::move(publicPath);
    f.originalFilename = std::move(originalFilename);
    f.contentType = std::move(contentType);
    f.category = std::move(category);
    f.sizeBytes = sizeBytes;
    f.createdAt = std::move(createdAt);
    f.state = state;
    f.failure = std::move(failure);
    f.durationMs = durationMs;
    f.width = width;
    f.height = height;
    f.hasAudio = hasAudio;
    f.sampleRate = sampleRate;
    f.bitDepth = bitDepth;
    f.channels = channels;
    f.posterPath = std::move(posterPath);
    f.playbackPath = std::move(playbackPath);
    f.mediaRef = std::move(mediaRef);
    f.usedBy = std::move(usedBy);
    f.permissions = permissions;
    f.sha256 = std::move(sha256);
    f.folderPath = std::move(folderPath);
    f.folderId = std::move(folderId);
    f.compress = compress;
    return f;
}

bool StoredFile::isVideo() const
{
    // Either sign is enough, so a file with an empty category still counts as video when its
    // content type is, for example, "video/mp4". Both tests are case-sensitive.
    return category == u"video" || contentType.startsWith(QStringLiteral("video/"));
}

QString StoredFile::audioSubtitle() const
{
    // The qualification is needed: inside the class the plain name finds this member, which takes
    // no arguments, and hides the free function.
    return VornAPIKit::audioSubtitle(sampleRate, bitDepth, channels, durationMs);
}

// Only the id has no fallback value. A state that is missing or not recognised ends up as ready,
// so writing such a file back sends "ready" and not the text that was received.
StoredFile StoredFile::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    StoredFile f;
    // Identity and the descriptive texts: a wrong type fails the file.
    f.id = r.text("id");
    f.publicPath = r.text("public_path", QString());
    f.originalFilename = r.optionalText("original_filename");
    f.contentType = r.text("content_type", QString());
    f.category = r.text("category", QString());
    f.sizeBytes = r.integer("size_bytes", 0);
    f.createdAt = r.text("created_at", QString());
    // The rest falls back without failing.
    f.state = fileState(r.lenientText("state").value_or(QString())).value_or(FileState::ready);
    f.failure = r.lenientText("failure");
    f.durationMs = r.lenientWhole("duration_ms");
    f.width = r.lenientInt("width");
    f.height = r.lenientInt("height");
    f.hasAudio = r.lenientFlag("has_audio");
    f.sampleRate = r.lenientInt("sample_rate");
    f.bitDepth = r.lenientInt("bit_depth");
    f.channels = r.lenientInt("channels");
    f.posterPath = r.lenientText("poster_path");
    f.playbackPath = r.lenientText("playback_path");
    f.mediaRef = r.lenientText("media_ref");
    f.usedBy = r.tolerantList<FileUse>("used_by");
    f.permissions = r.permissions();
    f.sha256 = r.lenientText("sha256");
    f.folderPath = r.lenientText("folder_path");
    f.folderId = r.lenientText("folder_id");
    // Compression counts as on unless the input says otherwise, whereas hasAudio above is read
    // without a default.
    f.compress = r.lenientFlag("compress", true);
    return f;
}

// The result is ordered JSON, so the sequence of calls sets the order of the members; moving a
// call changes the output.
nlohmann::ordered_json StoredFile::toWire() const
{
    WireWriter w;
    w.text("id", id).text("category", category).text("state", rawValue(state)).text("failure", failure);
    // The plain int optionals are unwrapped by hand and widened to int64_t, and an unset one
    // writes no member at all. The same pattern serves height, channels, sample rate and bit
    // depth; durationMs already holds 64 bits and is passed on as it is.
    if (width)
        w.integer("width", int64_t(*width));
    if (height)
        w.integer("height", int64_t(*height));
    w.value("permissions", permissionsWire(permissions)).text("sha256", sha256).flag("compress", compress);
    if (channels)
        w.integer("channels", int64_t(*channels));
    if (sampleRate)
        w.integer("sample_rate", int64_t(*sampleRate));
    if (bitDepth)
        w.integer("bit_depth", int64_t(*bitDepth));
    return w.text("folder_path", folderPath)
        .text("folder_id", folderId)
        .text("public_path", publicPath)
        .text("original_filename", originalFilename)
        .text("content_type", contentType)
        .integer("size_bytes", sizeBytes)
        .text("created_at", createdAt)
        .integer("duration_ms", durationMs)
        .flag("has_audio", hasAudio)
        .text("poster_path", posterPath)
        .text("playback_path", playbackPath)
        .text("media_ref", mediaRef)
        .records("used_by", usedBy)
        .done();
}

VornFolder VornFolder::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // Name and path have no default, while the two counts fall back to 0. Values are matched to
    // fields by position, and the neighbours share types, so the order here must follow the
    // struct.
    return {r.text("name"), r.text("path"), r.integer("file_count", 0), r.integer("size_bytes", 0)};
}

nlohmann::ordered_json VornFolder::toWire() const
{
    return WireWriter()
        .text("name", name)
        .text("path", path)
        .integer("file_count", fileCount)
        .integer("size_bytes", sizeBytes)
        .done();
}

// Files and folders are read under different rules: files through the same list call as
// FilesEnvelope, folders through the tolerant one that also reads a file's used_by.
FilesListing FilesListing::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    return {r.list<StoredFile>("files"), r.tolerantList<VornFolder>("folders")};
}

FilesEnvelope FilesEnvelope::decode(const JSONDecoder &decoder)
{
    return {WireReader(decoder).list<StoredFile>("files")};
}

// Reads the members it shares with StoredFile by the same calls, so a change to those rules
// belongs in both places.
StoredImage StoredImage::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    StoredImage image;
    image.id = r.text("id");
    image.publicPath = r.text("public_path", QString());
    image.originalFilename = r.optionalText("original_filename");
    image.contentType = r.text("content_type", QString());
    image.sizeBytes = r.integer("size_bytes", 0);
    image.description = r.optionalText("description");
    image.createdAt = r.text("created_at", QString());
    // An image that names no source is taken to be an upload.
    image.source = r.text("source", QStringLiteral("upload"));
    image.permissions = r.permissions();
    return image;
}

} // namespace VornAPIKit
