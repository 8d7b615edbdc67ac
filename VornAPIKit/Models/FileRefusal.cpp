/*
 * Reads the error body of a failed file operation into a FileRefusal and finds the sentence to
 * show for it. FileRefusal::of() parses the body and insists on an object with a non-empty "error"
 * code; the other members are optional. The constructor then works out the description once,
 * through errorDescription(), which prefers the server's own message and falls back to fixed
 * sentences looked up by code.
 */
#include "VornAPIKit/Models/FileRefusal.h"

#include "VornAPIKit/Core/JSONValue.h"

#include <map>

namespace VornAPIKit {

namespace {

std::optional<QString> textMember(const JSONValue &object, const char *key)
{
    auto value = object[QString::fromLatin1(key)];
    return value ? value->stringValue() : std::nullopt;
}

// An element that is no object, or whose site id is not text, empties the whole list; a bad site
// name only empties that name.
std::vector<FileUse> usesOf(const std::optional<JSONValue> &value)
{
    const auto array = value ? value->arrayValue() : std::nullopt;
    if (!array)
        return {};
    std::vector<FileUse> uses;
    for (const JSONValue &element : *array) {
        if (element.kind() != JSONValue::Kind::object)
            return {};
        auto siteId = textMember(element, "site_id");
        if (!siteId)
            return {};
        uses.push_back({*siteId, textMember(element, "site_name").value_or(QString())});
    }
    return uses;
}

} // namespace

FileRefusal::FileRefusal(int status, QString code, std::optional<QString> serverMessage, std::optional<QString> upgradeURL,
                         std::optional<int64_t> limitBytes, std::vector<FileUse> usedBy)
    : status(status), code(std::move(code)), serverMessage(std::move(serverMessage)), upgradeURL(std::move(upgradeURL)),
      limitBytes(limitBytes), usedBy(std::move(usedBy))
{
    // Has to run after the fields are set, since errorDescription() reads the fields; the
    // parameters of the same names have been moved from by now. Storing the text lets what()
    // return a pointer that lives as long as the object. Changing a public field later does not
    // refresh it.
    description_ = errorDescription().toStdString();
}

std::optional<FileRefusal> FileRefusal::of(int status, const QByteArray &body)
{
    JSONValue json;
    try {
        json = JSONValue::parse(body);
    } catch (const std::exception &) {
        return std::nullopt;
    }
    if (json.kind() != JSONValue::Kind::object)
        return std::nullopt;
    const auto code = textMember(json, "error");
    if (!code || code->isEmpty())
        return std::nullopt;
    std::optional<QString> message = textMember(json, "message");
    // A message of nothing but whitespace is turned into none. If it stayed as an empty string,
    // errorDescription() would return it and never reach the fallback sentences.
    if (message) {
        *message = message->trimmed();
        if (message->isEmpty())
            message.reset();
    }
    auto limit = json[QStringLiteral("limit_bytes")];
    return FileRefusal(status, *code, message, textMember(json, "upgrade_url"), limit ? limit->intValue() : std::nullopt,
                       usesOf(json[QStringLiteral("used_by")]));
}

std::optional<QString> FileRefusal::sentence(const QString &code)
{
    static const std::map<QString, QString> sentences{
        {"storage_limit", "This workspace is out of storage. Upgrade the plan or delete files to add more."},
        {"file_too_large", "This file is larger than the plan allows."},
        {"unsupported_file_type", "This type of file can't be added."},
        {"type_not_accepted", QString::fromUtf8("Harbex does not keep this kind of file \u2014 pictures, video, audio, PDFs, "
                                                "documents, spreadsheets, slides, text, archives and project files go in.")},
        {"use_images_endpoint", "Pictures are added from Photos, not as a file."},
        {"upload_incomplete", "Part of the file didn't arrive. Start the upload again."},
        {"upload_expired", "This upload took too long and was stopped. Start it again."},
        {"uploads_unavailable", "Uploads are busy. Try again in a moment."},
        {"file_in_use", "A published site uses this file. Remove it from the site and publish again, then delete it."},
    };
    auto it = sentences.find(code);
    if (it == sentences.end())
        return std::nullopt;
    return it->second;
}

// Falls from the most specific text to the most general, so a code known to both VornError and
// sentence() gets the wording of VornError.
QString FileRefusal::errorDescription() const
{
    if (serverMessage)
        return *serverMessage;
    if (auto known = VornError::userMessage(code))
        return *known;
    if (auto files = sentence(code))
        return *files;
    // Status 418 with the unknown code "odd" gives "The server rejected the request (418: odd)."
    // The code is filled in last, so a percent sign followed by a digit inside it is not taken for
    // a placeholder.
    return QStringLiteral("The server rejected the request (%1: %2).").arg(status).arg(code);
}

} // namespace VornAPIKit
