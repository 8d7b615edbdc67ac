/*
 * Answers a search by scanning the seed's lists for a case-insensitive piece of text. A call
 * passes the sign-in gate, turns the type words into a set of kinds, and only then reads the
 * state, inside one transact call. The set merely says which lists are scanned; the order of the
 * blocks in search fixes the order of the hits, and one limit is shared by all of them.
 */
#include "VornAPIKit/Memory/MemorySearchService.h"

#include "VornAPIKit/Core/TextRules.h"
#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Memory/MemoryGate.h"
#include "VornAPIKit/Memory/MemoryState.h"

#include <algorithm>

namespace VornAPIKit {

namespace {

struct TypeWord {
    const char *word;
    SearchHit::Kind kind;
};

// Serves both "all" and the single words, so a kind added here is accepted at once, but finds
// nothing until search has a block for it.
constexpr TypeWord typeWords[] = {
    {"docs", SearchHit::Kind::doc},         {"tasks", SearchHit::Kind::task}, {"apps", SearchHit::Kind::app},
    {"messages", SearchHit::Kind::message}, {"files", SearchHit::Kind::file}, {"devices", SearchHit::Kind::device},
};

} // namespace

QSet<SearchHit::Kind> MemorySearchService::kinds(const std::optional<QString> &types)
{
    if (!types || types->isEmpty())
        return {SearchHit::Kind::doc, SearchHit::Kind::task};
    QSet<SearchHit::Kind> kinds;
    // "all" counts only when it stands alone: in "docs,all" it is looked up as a type word, is not
    // in the table and is refused.
    if (*types == u"all") {
        for (const TypeWord &t : typeWords)
            kinds.insert(t.kind);
        return kinds;
    }
    for (const QString &piece : types->split(QLatin1Char(','))) {
        const auto known = std::find_if(std::begin(typeWords), std::end(typeWords),
                                        [&](const TypeWord &t) { return piece == QLatin1StringView(t.word); });
        if (known == std::end(typeWords))
            throw VornError::rejected(400, QStringLiteral("invalid_types"));
        // A repeated word changes nothing, since the kinds form a set.
        kinds.insert(known->kind);
    }
    return kinds;
}

QCoro::Task<QList<SearchHit>> MemorySearchService::search(QString query, std::optional<QString> types,
                                                          std::optional<int> limit)
{
    MemoryGate{credentials}.require();
    // Comes before the check for an empty query, so unknown type words are refused even when there
    // is nothing to search for.
    const QSet<SearchHit::Kind> wanted = kinds(types);
    const QString needle = query.toLower();
    // Every text contains the empty string, so without this return an empty query would match
    // every row. Blanks are not trimmed and count as text to find.
    if (needle.isEmpty())
        co_return QList<SearchHit>{};
    const qsizetype most = std::max(limit.value_or(defaultLimit), 0);
    co_return state->transact([&](MemoryState::Turn &turn) {
        const MemorySeed &seed = turn.fields.seed;
        QList<SearchHit> hits;
        const auto holds = [&](const QString &field) { return field.toLower().contains(needle); };
        const auto add = [&](SearchHit::Kind kind, const QString &id, const QString &title, const QString &detail) {
            hits.append({kind, id, title, detail});
        };
        // Stops collecting once the limit is reached: the kinds' order decides which hits those are.
        const auto full = [&] { return hits.size() >= most; };
        // The limit is tested before the texts, so a full list costs no more lower-casing. With a
        // limit of 3, two matching docs and five matching tasks give both docs and the first task.
        // The detail is the start of the content, so it need not show the match.
        if (wanted.contains(SearchHit::Kind::doc))
            for (const DocDetail &doc : seed.docs)
                if (!full() && (holds(doc.title) || holds(doc.content)))
                    add(SearchHit::Kind::doc, doc.id, doc.title, graphemePrefix(doc.content, 80));
        if (wanted.contains(SearchHit::Kind::task))
            for (const VornTask &task : seed.tasks)
                if (!full() && holds(task.name))
                    add(SearchHit::Kind::task, task.id, task.name, task.status.value_or(QString()));
        // The slug and the plain name are searched too, so an app can be hit by a text that
        // neither its title nor its detail shows.
        if (wanted.contains(SearchHit::Kind::app))
            for (const VornApp &app : seed.apps)
                if (!full()
                    && (holds(app.name) || holds(app.slug) || holds(app.displayName.value_or(QString()))
                        || holds(app.description.value_or(QString()))))
                    add(SearchHit::Kind::app, app.id, app.displayName.value_or(app.name), app.description.value_or(QString()));
        // The hit carries the conversation's id, and only its name and snippet are searched.
        if (wanted.contains(SearchHit::Kind::message))
            for (const Conversation &conversation : seed.conversations)
                if (!full() && (holds(conversation.displayName) || holds(conversation.snippet.value_or(QString()))))
                    add(SearchHit::Kind::message, conversation.id, conversation.displayName,
                        conversation.snippet.value_or(QString()));
        if (wanted.contains(SearchHit::Kind::device))
            for (const Device &device : seed.devices)
                if (!full() && holds(device.name))
                    add(SearchHit::Kind::device, device.id, device.name, device.platform);
        return hits;
    });
}

} // namespace VornAPIKit
