/*
 * Decides how a file is uploaded, cuts its bytes into parts, judges which failures are worth
 * another try, and reads and writes the JSON of requests and plans. The `FileUploads` functions
 * keep no state beyond fixed tables built on first use. `FileUploadRequest::body` takes its
 * content type from them, so the type sent and the choice made by `usesPartUpload` follow one
 * rule. `FileUploadPlan::decode` fills a `FileUploadParts`, which holds either a real list or just
 * a count, URL prefix and method from which parts are built on request.
 */
#include "VornAPIKit/Models/FileUploads.h"

#include "VornAPIKit/Core/JSONDecoder.h"
#include "VornAPIKit/Models/LenientJSON.h"
#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Models/FileRefusal.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

namespace VornAPIKit {

namespace FileUploads {

const QStringList &videoTypes()
{
    static const QStringList types{QStringLiteral("video/mp4"), QStringLiteral("video/webm"), QStringLiteral("video/quicktime"),
                                   QStringLiteral("video/x-matroska")};
    return types;
}

namespace {

const std::map<QString, QString> &videoExtensions()
{
    static const std::map<QString, QString> extensions{{"mp4", "video/mp4"},  {"m4v", "video/mp4"},
                                                       {"webm", "video/webm"}, {"mov", "video/quicktime"},
                                                       {"mkv", "video/x-matroska"}};
    return extensions;
}

} // namespace

// A declared type wins even when it is unknown or contradicts the name; the extension counts only
// when the declaration is missing or blank. Only the text after the last dot is looked up:
// "clip.old.MOV" gives "mov" and so "video/quicktime", while a name ending in a dot finds nothing.
QString contentType(const std::optional<QString> &filename, const std::optional<QString> &type)
{
    const QString declared = type.value_or(QString()).trimmed().toLower();
    if (!declared.isEmpty())
        return declared;
    const QString name = filename.value_or(QString());
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot >= 0) {
        auto it = videoExtensions().find(name.mid(dot + 1).toLower());
        if (it != videoExtensions().end())
            return it->second;
    }
    return QStringLiteral("application/octet-stream");
}

// The prefix alone decides, so a declared "video/ogg" uses parts although `isKnownVideoType` says
// no to it.
bool usesPartUpload(const std::optional<QString> &filename, const std::optional<QString> &type)
{
    return contentType(filename, type).startsWith(u"video/");
}

// Compares the whole text after lower-casing; unlike `contentType` it does not trim, so
// surrounding spaces or added parameters make it false.
bool isKnownVideoType(const QString &type) { return videoTypes().contains(type.toLower()); }

// Ranges are half-open, numbered from 1, and cover the file without gaps: 10 bytes in parts of 4
// give (1, 0, 4), (2, 4, 8), (3, 8, 10). An empty file still gets one empty part, while a part
// size of zero or less gives no ranges.
std::vector<FilePartRange> partRanges(int64_t sizeBytes, int64_t partSize)
{
    if (partSize <= 0)
        return {};
    if (sizeBytes <= 0)
        return {FilePartRange{1, 0, 0}};
    std::vector<FilePartRange> ranges;
    for (int64_t start = 0, number = 1; start < sizeBytes; ++number) {
        // Compares with the bytes left instead of testing `start + partSize` first, so a huge part
        // size cannot overflow the sum.
        const int64_t end = partSize >= sizeBytes - start ? sizeBytes : start + partSize;
        ranges.push_back({number, start, end});
        start = end;
    }
    return ranges;
}

// An attempt below 1 waits as long as the first, 0.5 seconds. The delay has no upper limit here,
// so the caller's number of tries bounds it.
double retryDelay(int attempt) { return 0.5 * std::pow(2.0, std::max(attempt - 1, 0)); }

// Timeouts (408), rate limits (429) and server errors may pass with time; other 4xx answers would
// be the same on a repeat.
bool isRetryablePartStatus(int status) { return status == 408 || status == 429 || status >= 500; }

// `error` must hold an exception, since rethrowing a null pointer is undefined. Rethrowing is the
// way to learn the type inside an `exception_ptr`; the empty catch-all lets everything but a
// refusal go on to the conversion below.
bool isRetryableFailure(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const FileRefusal &) {
        return false;
    } catch (...) {
    }
    const VornError platform = VornError::from(error);
    // Being offline is worth a retry at once; other transport failures are too, unless the
    // transfer was cancelled, because a retry would then undo the cancellation.
    if (platform.kind() == VornError::Kind::offline)
        return true;
    return platform.kind() == VornError::Kind::transport && !platform.isCancellation();
}

// Looks count from 0 and the wait grows by half each time up to ten seconds: 2, 3, 4.5, 6.75, then
// 10.
double readyPollDelay(int look) { return std::min(2.0 * std::pow(1.5, std::max(look, 0)), 10.0); }

bool isAbsoluteURL(const QString &url)
{
    static const QRegularExpression scheme(QStringLiteral("^[a-z][a-z0-9+.-]*:"), QRegularExpression::CaseInsensitiveOption);
    return scheme.match(url).hasMatch();
}

} // namespace FileUploads

JSONValue::Object FileUploadRequest::body() const
{
    JSONValue::Object object{{QStringLiteral("filename"), filename},
                             {QStringLiteral("content_type"), FileUploads::contentType(filename, contentType)},
                             {QStringLiteral("size_bytes"), sizeBytes}};
    // Tests whether a value was given, not what it is, so an explicit false is still sent.
    if (compress)
        object.emplace(QStringLiteral("compress"), *compress);
    // An empty text is left out just like a missing one, so the server never receives an empty
    // folder key.
    auto addText = [&](const char *key, const std::optional<QString> &value) {
        if (value && !value->isEmpty())
            object.emplace(QString::fromLatin1(key), *value);
    };
    addText("folder_path", folderPath);
    addText("relative_path", relativePath);
    addText("folder_id", folderId);
    return object;
}

bool FileUploadPart::isAbsolute() const { return FileUploads::isAbsoluteURL(url); }

// The number and URL must be there; a part without a method keeps the struct's default.
FileUploadPart FileUploadPart::decode(const JSONDecoder &decoder)
{
    FileUploadPart part;
    part.number = decoder.member(QStringLiteral("number")).int64();
    part.url = decoder.member(QStringLiteral("url")).string();
    if (auto method = decoder.optionalMember(QStringLiteral("method")))
        part.method = method->string();
    return part;
}

// Stores the rule instead of the parts, so a plan of thousands of parts takes no more room than a
// small one. A negative count becomes 0.
FileUploadParts FileUploadParts::numbered(int64_t count, QString urlPrefix, QString method)
{
    FileUploadParts parts;
    parts.numbered_ = true;
    parts.count_ = std::max<int64_t>(count, 0);
    parts.urlPrefix_ = std::move(urlPrefix);
    parts.method_ = std::move(method);
    return parts;
}

// Returns a part by value because a numbered list has none stored: index 4 yields number 5 and the
// prefix followed by "5". The index is not checked here; `at` does that.
FileUploadPart FileUploadParts::operator[](size_t index) const
{
    if (!numbered_)
        return listed_[index];
    const int64_t number = int64_t(index) + 1;
    return FileUploadPart{number, urlPrefix_ + QString::number(number), method_};
}

FileUploadPart FileUploadParts::at(size_t index) const
{
    if (index >= size())
        throw std::out_of_range("no such part in the plan");
    return (*this)[index];
}

std::optional<FileUploadPart> FileUploadParts::withNumber(int64_t number) const
{
    // The range is checked while the number is still signed, as a 0 or negative value would turn
    // into a huge index once cast.
    if (numbered_) {
        if (number < 1 || number > count_)
            return std::nullopt;
        return (*this)[size_t(number - 1)];
    }
    // Servers list their parts in order: the part at the number's place is looked at first.
    if (number >= 1 && size_t(number) <= listed_.size() && listed_[size_t(number - 1)].number == number)
        return listed_[size_t(number - 1)];
    // Reached when the list is out of order or has gaps; the first part with the number wins.
    const auto found = std::find_if(listed_.begin(), listed_.end(), [&](const FileUploadPart &part) { return part.number == number; });
    return found == listed_.end() ? std::nullopt : std::optional(*found);
}

void FileUploadParts::push_back(FileUploadPart part)
{
    if (numbered_) {
        // A numbered list that grows by hand becomes a listed one.
        std::vector<FileUploadPart> listed;
        // The parts are generated before `*this` is reset, because the reset drops the prefix and
        // method they are built from.
        listed.reserve(size() + 1);
        for (const FileUploadPart &each : *this)
            listed.push_back(each);
        *this = FileUploadParts();
        listed_ = std::move(listed);
    }
    listed_.push_back(std::move(part));
}

// Two numbered lists compare by their rule without building parts, and two empty ones are equal
// whatever their prefixes. A numbered and a listed one are equal when they yield the same parts in
// the same order.
bool FileUploadParts::operator==(const FileUploadParts &other) const
{
    if (numbered_ && other.numbered_)
        return count_ == other.count_ && (count_ == 0 || (urlPrefix_ == other.urlPrefix_ && method_ == other.method_));
    if (size() != other.size())
        return false;
    for (size_t i = 0; i < size(); ++i)
        if ((*this)[i] != other[i])
            return false;
    return true;
}

std::optional<FileUploadMode> fileUploadMode(const QString &word)
{
    if (word == u"direct")
        return FileUploadMode::direct;
    if (word == u"proxy")
        return FileUploadMode::proxy;
    return std::nullopt;
}

FileUploadPlan FileUploadPlan::decode(const JSONDecoder &decoder)
{
    FileUploadPlan plan;
    plan.uploadId = decoder.member(QStringLiteral("upload_id")).string();
    if (auto value = decoder.optionalMember(QStringLiteral("part_size")))
        plan.partSize = value->int64();
    if (auto value = decoder.optionalMember(QStringLiteral("part_count")))
        plan.partCount = value->int64();
    if (auto value = decoder.optionalMember(QStringLiteral("mode")))
        plan.mode = value->string();
    if (auto value = decoder.optionalMember(QStringLiteral("parts"))) {
        if (!value->json().is_array())
            value->typeMismatch("Array");
        for (size_t i = 0; i < value->count(); ++i)
            plan.parts.push_back(value->element(i).as<FileUploadPart>());
    }
    if (auto value = decoder.optionalMember(QStringLiteral("expires_at")))
        plan.expiresAt = value->string();
    // These four are read leniently: a value of the wrong type counts as missing.
    const nlohmann::json &json = decoder.json();
    auto text = [&](const char *key) { return lenientText(json, key); };
    plan.kind = text("kind");
    if (auto it = json.find("compress"); it != json.end() && it->is_boolean())
        plan.compress = it->get<bool>();
    plan.folderPath = text("folder_path");
    plan.folderId = text("folder_id");
    // `partRanges` gives no ranges for such a size, so the plan is refused while the cause can
    // still be named.
    if (plan.partSize <= 0)
        throw DecodingError(DecodingError::Kind::dataCorrupted, {QStringLiteral("part_size")},
                            QStringLiteral("part_size is not positive"));
    return plan;
}

// Bytes are preferred and capped at 1, so 150 sent of 100 shows as 1.0. Without a byte total the
// share of finished parts is used, and with neither total the answer is 0.
double FileUploadProgress::fraction() const
{
    if (totalBytes > 0)
        return std::min(double(uploadedBytes) / double(totalBytes), 1.0);
    if (partCount > 0)
        return double(partsDone) / double(partCount);
    return 0;
}

} // namespace VornAPIKit
