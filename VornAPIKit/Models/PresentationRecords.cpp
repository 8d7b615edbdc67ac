/*
 * Turns deck records between JSON and C++ values, as a summary for lists, a whole deck with its
 * source text, a page of summaries and the answer to an importance change. Reading goes from a
 * decoder through WireReader into the record, and toWire writes the same keys back through
 * WireWriter. Summary and whole deck share one reading routine, while a deck built from parts or
 * changed by with() passes through make. Both routes apply the same folder name rule, so records
 * with equal data compare equal whichever way they came about. The title and content limits are
 * separate checks, which neither decode nor make calls.
 */
#include "VornAPIKit/Models/PresentationRecords.h"

#include "VornAPIKit/Core/CanonicalText.h"
#include "VornAPIKit/Core/TextRules.h"
#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Models/DocRecords.h"
#include "VornAPIKit/Models/WireRecord.h"

namespace VornAPIKit {

namespace {

// Keeps the rule that folderName is never empty: an empty text becomes nullopt, while nullopt and
// any other text pass through unchanged. Both make functions and readDeck go through here. Filling
// the member directly would go round the rule.
std::optional<QString> presentFolderName(std::optional<QString> name)
{
    // The optional is tested before it is dereferenced, because reading through an empty one is
    // undefined.
    if (name && name->isEmpty())
        return std::nullopt;
    return name;
}

// The members a summary and a whole deck share, read alike.
template<typename Deck>
void readDeck(const WireReader &r, Deck &d)
{
    // The one field without a fallback, so a deck lacking an id does not decode. The texts below
    // fall back to an empty string and the count to 0.
    d.id = r.text("id");
    d.slug = r.text("slug", QString());
    d.title = r.text("title", QString());
    d.theme = r.text("theme", QString());
    d.aspect = r.text("aspect", QString());
    d.status = r.text("status", QString());
    d.slideCount = r.integer("slide_count", 0);
    d.updatedAt = r.text("updated_at", QString());
    d.url = r.text("url", QString());
    d.presentUrl = r.text("present_url", QString());
    // Stays optional, so a deck in no folder remains distinct from one whose folder id is an empty
    // text; isFiled tests only whether a value is there.
    d.folderId = r.optionalText("folder_id");
    d.folderName = presentFolderName(r.optionalText("folder_name"));
    d.isImportant = r.flag("is_important", false);
    d.createdByKind = r.optionalText("created_by_kind");
    d.permissions = r.permissions();
}

} // namespace

PresentationSummary PresentationSummary::make(QString id, QString slug, QString title, QString theme, QString aspect,
                                              QString status, int64_t slideCount, QString updatedAt, QString url,
                                              QString presentUrl, std::optional<QString> folderId,
                                              std::optional<QString> folderName, bool isImportant,
                                              std::optional<QString> createdByKind, Permissions permissions)
{
    // The values fill the struct by position, so their order must match the member declarations.
    // Most neighbours are QString, and two of them swapped would still compile.
    return {std::move(id),        std::move(slug),      std::move(title),
            std::move(theme),     std::move(aspect),    std::move(status),
            slideCount,           std::move(updatedAt), std::move(url),
            std::move(presentUrl), std::move(folderId), presentFolderName(std::move(folderName)),
            isImportant,          std::move(createdByKind), permissions};
}

DocSummary PresentationSummary::asDocSummary() const
{
    // The arguments go by position here too. Theme, aspect, slide count and both URLs have no
    // place in the call, so a deck cannot be rebuilt from its list entry. The kind is the same
    // constant that kind() returns.
    return DocSummary::make(id, title, folderId, folderName, updatedAt, status, QStringLiteral("presentation"), slug,
                            isImportant, createdByKind, DocKind::deck, std::nullopt, false, std::nullopt, 0,
                            permissions);
}

PresentationSummary PresentationSummary::decode(const JSONDecoder &decoder)
{
    PresentationSummary s;
    // The temporary reader lives until the end of this full expression, which covers the whole
    // readDeck call.
    readDeck(WireReader(decoder), s);
    return s;
}

nlohmann::ordered_json PresentationSummary::toWire() const
{
    return WireWriter()
        .text("id", id)
        .text("slug", slug)
        .text("title", title)
        .text("theme", theme)
        .text("aspect", aspect)
        .text("status", status)
        .integer("slide_count", slideCount)
        .text("updated_at", updatedAt)
        .text("url", url)
        .text("present_url", presentUrl)
        .text("folder_id", folderId)
        .text("folder_name", folderName)
        .flag("is_important", isImportant)
        .text("created_by_kind", createdByKind)
        .value("permissions", permissionsWire(permissions))
        .done();
}

PresentationDetail PresentationDetail::make(QString id, QString slug, QString title, QString content, QString theme,
                                            QString aspect, QString status, int64_t slideCount, QString updatedAt,
                                            QString createdAt, QString url, QString presentUrl,
                                            std::optional<QString> folderId, std::optional<QString> folderName,
                                            bool isImportant, std::optional<QString> createdByKind,
                                            Permissions permissions)
{
    // Filled by position like the summary, but with content after title and createdAt after
    // updatedAt.
    return {std::move(id),        std::move(slug),      std::move(title),     std::move(content),
            std::move(theme),     std::move(aspect),    std::move(status),    slideCount,
            std::move(updatedAt), std::move(createdAt), std::move(url),       std::move(presentUrl),
            std::move(folderId),  presentFolderName(std::move(folderName)), isImportant,
            std::move(createdByKind), permissions};
}

// Copies the deck with some fields replaced; an argument left as nullopt keeps the current value.
// The doubly optional ones have three states: a bare std::nullopt keeps, an outer value holding an
// empty optional clears, and an outer value holding a text sets. Id, slug, theme, aspect, status,
// creation time and both URLs carry over and cannot be changed here.
PresentationDetail PresentationDetail::with(std::optional<QString> title, std::optional<QString> content,
                                            std::optional<QString> updatedAt,
                                            std::optional<std::optional<QString>> folderId,
                                            std::optional<std::optional<QString>> folderName,
                                            std::optional<bool> isImportant,
                                            std::optional<std::optional<QString>> createdByKind,
                                            std::optional<int64_t> slideCount,
                                            std::optional<Permissions> permissions) const
{
    // The parameters hide the members of the same name, so the current values are reached through
    // this.
    std::optional<QString> newFolderId = this->folderId;
    std::optional<QString> newFolderName = this->folderName;
    // Take a deck in folder "f1" named "Plans". Giving only folder "f2" yields "f2" with no name,
    // and giving only the name "Ideas" yields "f1" named "Ideas". Giving an empty inner folder id
    // takes the deck out of its folder and drops the name as well.
    if (folderId) {
        // A move never keeps the old folder's name.
        newFolderId = *folderId;
        // This also holds when the given id equals the current one: the name survives only if it
        // is passed again.
        newFolderName = folderName ? *folderName : std::nullopt;
    } else if (folderName) {
        newFolderName = *folderName;
    }
    // Going through make turns an empty new folder name into none. Nothing is derived from the new
    // content: slideCount and updatedAt stay as they were unless the caller passes them along.
    return make(id, slug, title.value_or(this->title), content.value_or(this->content), theme, aspect, status,
                slideCount.value_or(this->slideCount), updatedAt.value_or(this->updatedAt), createdAt, url, presentUrl,
                std::move(newFolderId), std::move(newFolderName), isImportant.value_or(this->isImportant),
                createdByKind ? *createdByKind : this->createdByKind, permissions.value_or(this->permissions));
}

QString PresentationDetail::checkedTitle(const QString &title)
{
    // Trimming comes before both tests, so a title of spaces alone is refused as empty, and 200
    // characters with spaces around them still fit. Callers must store the returned text, since
    // the argument is left untouched.
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty() || graphemeCount(trimmed) > titleMax)
        throw VornError::rejected(400, QStringLiteral("invalid_title"));
    return trimmed;
}

void PresentationDetail::checkContent(const QString &content)
{
    // Exactly contentMax still passes, and so does empty content. Unlike a title, content is
    // counted untrimmed.
    if (graphemeCount(content) > contentMax)
        throw VornError::rejected(400, QStringLiteral("content_too_long"));
}

PresentationSummary PresentationDetail::summary() const
{
    // Leaves out content and createdAt, the two members a summary lacks.
    return PresentationSummary::make(id, slug, title, theme, aspect, status, slideCount, updatedAt, url, presentUrl,
                                     folderId, folderName, isImportant, createdByKind, permissions);
}

PresentationDetail PresentationDetail::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    PresentationDetail d;
    readDeck(r, d);
    // These two are read outside readDeck because the template is also instantiated for the
    // summary, which has no such members. A deck without "content" decodes with an empty text
    // instead of failing.
    d.content = r.text("content", QString());
    d.createdAt = r.text("created_at", QString());
    return d;
}

nlohmann::ordered_json PresentationDetail::toWire() const
{
    return WireWriter()
        .text("id", id)
        .text("slug", slug)
        .text("title", title)
        .text("content", content)
        .text("theme", theme)
        .text("aspect", aspect)
        .text("status", status)
        .integer("slide_count", slideCount)
        .text("updated_at", updatedAt)
        .text("created_at", createdAt)
        .text("url", url)
        .text("present_url", presentUrl)
        .text("folder_id", folderId)
        .text("folder_name", folderName)
        .flag("is_important", isImportant)
        .text("created_by_kind", createdByKind)
        .value("permissions", permissionsWire(permissions))
        .done();
}

PresentationPage PresentationPage::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // The three paging values stay optional, so a page that gives no total differs from one whose
    // total is 0.
    return {r.listOr<PresentationSummary>("presentations"), r.optionalInteger("total"), r.optionalFlag("has_more"),
            r.optionalText("next_cursor")};
}

nlohmann::ordered_json PresentationPage::toWire() const
{
    return WireWriter()
        .records("presentations", presentations)
        .integer("total", total)
        .flag("has_more", hasMore)
        .text("next_cursor", nextCursor)
        .done();
}

PresentationImportant PresentationImportant::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // A missing id reads as an empty text and a missing importance flag as false, so an empty
    // object decodes as an accepted change with no deck named.
    return {r.flag("ok", true), r.text("presentation_id", QString()), r.flag("is_important", false)};
}

nlohmann::ordered_json PresentationImportant::toWire() const
{
    return WireWriter()
        .flag("ok", ok)
        .text("presentation_id", presentationId)
        .flag("is_important", isImportant)
        .done();
}

} // namespace VornAPIKit

size_t std::hash<VornAPIKit::PresentationSummary>::operator()(const VornAPIKit::PresentationSummary &s) const
{
    // Covers the same members as the defaulted operator==, so equal summaries hash alike. A member
    // that equality ignored must not be added, or equal records could land in different buckets.
    // Changing any of these fields while the summary is a key in a hashed container makes it
    // unfindable there.
    return VornAPIKit::fieldsHash(s.id, s.slug, s.title, s.theme, s.aspect, s.status, s.slideCount, s.updatedAt,
                                  s.url, s.presentUrl, s.folderId, s.folderName, s.isImportant, s.createdByKind,
                                  std::hash<VornAPIKit::Permissions>()(s.permissions));
}
