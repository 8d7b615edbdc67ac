/*
 * Looks up, creates, updates and lists presentations in the seed that the current turn works on. A
 * write first changes the deck in the list, then touches the folder it was given and last emits a
 * change whose hint describes the deck as it now stands. Lookups take an id or a slug, and the
 * slide count is worked out again whenever content is set.
 */
#include "VornAPIKit/Memory/MemoryDocStore.h"

#include "VornAPIKit/Core/VornError.h"

#include <algorithm>

namespace VornAPIKit {

const PresentationDetail *MemoryDocStore::presentation(const QString &key) const
{
    // Id and slug share one search and the first hit wins; new decks go to the front, so of two
    // with the same slug the newer answers. The pointer leads into the seed's list and must not be
    // used after that list changes.
    for (const PresentationDetail &deck : seed().presentations)
        if (deck.id == key || deck.slug == key)
            return &deck;
    return nullptr;
}

int64_t MemoryDocStore::slideCount(const QString &content)
{
    int64_t count = 0;
    for (QStringView line : QStringView(content).split(u'\n')) {
        while (!line.isEmpty() && (line.front() == u' ' || line.front() == u'\t'))
            line = line.mid(1);
        if (line.startsWith(u"::slide"))
            ++count;
    }
    // Content without a slide line still counts as one slide, so the count is never 0.
    return std::max<int64_t>(count, 1);
}

PresentationDetail MemoryDocStore::insertPresentation(const QString &title, const std::optional<QString> &content,
                                                      const std::optional<QString> &folderId,
                                                      const QString &createdByKind)
{
    PresentationDetail deck;
    deck.id = turn.nextId(QStringLiteral("p"));
    deck.slug = slugOf(title);
    deck.title = title;
    // Only missing content gets this starter deck, whose single ::slide line makes the count 1. An
    // empty text that was passed in is stored as it is.
    deck.content = content.value_or(QStringLiteral("---\ntype: presentation\n---\n::deck\n::slide[id=cover]\n# ")
                                    + title + QStringLiteral("\n::\n::\n"));
    deck.theme = QStringLiteral("vorn-pitch");
    deck.aspect = QStringLiteral("16:9");
    deck.status = QStringLiteral("draft");
    deck.slideCount = slideCount(deck.content);
    deck.updatedAt = deck.createdAt = now();
    deck.url = QStringLiteral("/presentations/") + deck.slug;
    deck.presentUrl = deck.url + QStringLiteral("/present");
    deck.folderId = folderId;
    deck.createdByKind = createdByKind;
    // Added at the front, which listPresentations() relies on to show the newer of two decks with
    // equal stamps first.
    seed().presentations.prepend(deck);
    touchFolder(folderId);
    turn.emitChange(QStringLiteral("presentation.created"), QStringLiteral("presentation"), deck.id, actor(),
                    JSONValue::object({{QStringLiteral("title"), title},
                                       {QStringLiteral("folder_id"), folderId ? JSONValue(*folderId) : JSONValue(nullptr)},
                                       {QStringLiteral("actor_kind"), createdByKind}}));
    return deck;
}

PresentationDetail MemoryDocStore::updatePresentation(const QString &key, const std::optional<QString> &title,
                                                      const std::optional<std::optional<QString>> &folderId,
                                                      const std::optional<QString> &content,
                                                      std::optional<bool> important,
                                                      const std::optional<QString> &blockId,
                                                      const std::optional<QString> &op)
{
    const PresentationDetail *found = presentation(key);
    if (!found)
        throw VornError::rejected(404, QStringLiteral("not_found"));
    // The outer optional says whether the folder changes at all, the inner one where to: an empty
    // inner value takes the deck out of its folder and needs no lookup. Both refusals come before
    // the first write, so a refused update changes nothing.
    if (folderId && *folderId && !folder(**folderId))
        throw VornError::rejected(400, QStringLiteral("unknown_folder"));
    // Turns the read-only pointer into an index to get a writable deck. Writable access may make
    // the list copy its storage, so found must not be used from here on.
    PresentationDetail &deck = seed().presentations[found - seed().presentations.constData()];
    if (title)
        deck.title = *title;
    if (content) {
        deck.content = *content;
        deck.slideCount = slideCount(*content);
    }
    if (folderId) {
        deck.folderId = *folderId;
        // The stored name belongs to the folder the deck had before, so it goes when the folder is
        // set. Without a folder change, only an empty name is cleared.
        deck.folderName.reset();
    } else if (deck.folderName && deck.folderName->isEmpty()) {
        deck.folderName.reset();
    }
    if (important)
        deck.isImportant = *important;
    deck.updatedAt = now();
    deck.createdByKind = DocCreatedBy::user;
    if (folderId)
        touchFolder(*folderId);
    JSONValue::Object hint{{QStringLiteral("title"), deck.title},
                           {QStringLiteral("folder_id"), deck.folderId ? JSONValue(*deck.folderId) : JSONValue(nullptr)}};
    // These keys appear in the hint only when the caller passed them, so a subscriber can tell an
    // untouched flag from one set to false.
    if (important)
        hint[QStringLiteral("is_important")] = *important;
    if (blockId)
        hint[QStringLiteral("block_id")] = *blockId;
    if (op)
        hint[QStringLiteral("op")] = *op;
    turn.emitChange(QStringLiteral("presentation.updated"), QStringLiteral("presentation"), deck.id, actor(),
                    JSONValue(std::move(hint)));
    return deck;
}

QList<PresentationDetail> MemoryDocStore::listPresentations(const std::optional<QString> &folderId,
                                                            const std::optional<QString> &q) const
{
    // Sorting and filtering work on a copy; the stored order stays. The sort is stable, so decks
    // with the same stamp keep their stored order.
    QList<PresentationDetail> decks = seed().presentations;
    std::stable_sort(decks.begin(), decks.end(),
                     [](const PresentationDetail &a, const PresentationDetail &b) { return a.updatedAt > b.updatedAt; });
    if (folderId && !folderId->isEmpty()) {
        const bool unfiled = *folderId == DocListQuery::unfiled;
        decks.removeIf([&](const PresentationDetail &deck) {
            // The unfiled marker keeps decks without a folder. With a real id, a deck without a
            // folder differs from it and drops out as well.
            return unfiled ? deck.folderId.has_value() : deck.folderId != *folderId;
        });
    }
    if (q) {
        const QString needle = q->trimmed().toLower();
        // A search of nothing but spaces filters nothing. Otherwise a deck stays when its title or
        // its content holds the text, whatever the letter case.
        if (!needle.isEmpty())
            decks.removeIf([&](const PresentationDetail &deck) {
                return !deck.title.toLower().contains(needle) && !deck.content.toLower().contains(needle);
            });
    }
    return decks;
}

} // namespace VornAPIKit
