/*
 * Converts file share links between wire JSON and records, and builds the checked body of a
 * request for a new link. Decoding goes through WireReader and writing through WireWriter, both
 * using the same key names. A single link is decoded strictly, while the list decoder around it
 * drops links that fail. FileShareRequest::body() throws a 400 rejection at the first rule broken,
 * so its caller gets either a complete body or none.
 */
#include "VornAPIKit/Models/FileRecords.h"

#include "VornAPIKit/Core/JSONDecoder.h"
#include "VornAPIKit/Core/TextRules.h"
#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Models/WireRecord.h"

namespace VornAPIKit {

FileShare FileShare::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    FileShare share;
    // The one member read without a fallback or an optional reader.
    share.id = r.text("id");
    share.fileId = r.text("file_id", QString());
    share.status = r.text("status", QStringLiteral("active"));
    share.createdBy = r.optionalText("created_by");
    share.createdAt = r.optionalText("created_at");
    share.expiresAt = r.optionalText("expires_at");
    share.revokedAt = r.optionalText("revoked_at");
    share.hasPassword = r.flag("has_password", false);
    share.maxDownloads = r.optionalInteger("max_downloads");
    share.downloadCount = r.integer("download_count", 0);
    share.lastDownloadAt = r.optionalText("last_download_at");
    share.url = r.optionalText("url");
    share.token = r.optionalText("token");
    return share;
}

nlohmann::ordered_json FileShare::toWire() const
{
    // An ordered_json keeps its keys in insertion order, so the order of these calls is the order
    // of the keys in the output.
    return WireWriter()
        .text("id", id)
        .text("status", status)
        .text("url", url)
        .text("token", token)
        .text("file_id", fileId)
        .text("created_by", createdBy)
        .text("created_at", createdAt)
        .text("expires_at", expiresAt)
        .text("revoked_at", revokedAt)
        .flag("has_password", hasPassword)
        .integer("max_downloads", maxDownloads)
        .integer("download_count", downloadCount)
        .text("last_download_at", lastDownloadAt)
        .done();
}

JSONValue::Object FileShareRequest::body() const
{
    JSONValue::Object body;
    // The server default leaves the key out, while never writes the key with an empty JSONValue,
    // so the two wishes remain distinct in the body.
    switch (expiry.kind) {
    case Expiry::Kind::serverDefault:
        break;
    case Expiry::Kind::never:
        body[QStringLiteral("expires_in_days")] = JSONValue();
        break;
    case Expiry::Kind::days:
        // Both ends are allowed: 1 and 365 pass, 0 and 366 are refused. The check also keeps the
        // number small enough for the conversion to double to be exact.
        if (expiry.days < 1 || expiry.days > FileShareRules::maxDays)
            throw VornError::rejected(400, QStringLiteral("invalid_expiry"));
        body[QStringLiteral("expires_in_days")] = double(expiry.days);
        break;
    }
    // An empty password means no password and is not refused as too short; one of three characters
    // is refused, one of four passes.
    if (password && !password->isEmpty()) {
        const qsizetype length = graphemeCount(*password);
        if (length < FileShareRules::passwordMin || length > FileShareRules::passwordMax)
            throw VornError::rejected(400, QStringLiteral("invalid_password"));
        body[QStringLiteral("password")] = *password;
    }
    if (maxDownloads) {
        if (*maxDownloads < 1 || *maxDownloads > FileShareRules::maxDownloads)
            throw VornError::rejected(400, QStringLiteral("invalid_max_downloads"));
        body[QStringLiteral("max_downloads")] = double(*maxDownloads);
    }
    return body;
}

FileSharesEnvelope FileSharesEnvelope::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    FileSharesEnvelope envelope;
    // Without a "shares" member the answer counts as a file with no links, not as an error.
    if (!r.has("shares"))
        return envelope;
    const JSONDecoder array = r.at("shares");
    const size_t count = array.count();
    for (size_t index = 0; index < count; ++index) {
        // Only the decoding of one element is guarded; at() and count() stay outside, so their
        // errors fail the whole list. If the second of three links raises a DecodingError, the
        // result holds the first and third in that order.
        try {
            envelope.shares.append(FileShare::decode(array.element(index)));
        } catch (const DecodingError &) {
            // One unreadable link never hides the others.
        }
    }
    return envelope;
}

FileShareRevoked FileShareRevoked::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // With no guard here, a link that cannot be decoded fails the whole answer, unlike in the list
    // above.
    return {r.record<FileShare>("share")};
}

} // namespace VornAPIKit
