#pragma once

#include "TestSupport.h"

#include "VornAPIKit/Core/CredentialStore.h"
#include "VornAPIKit/Memory/DemoSecrets.h"
#include "VornAPIKit/Memory/MemoryDocStore.h"
#include "VornAPIKit/Memory/MemoryDocsService.h"
#include "VornAPIKit/Memory/MemoryFoldersService.h"
#include "VornAPIKit/Memory/MemorySeed.h"
#include "VornAPIKit/Memory/MemorySeedParts.h"
#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Models/DocRecords.h"

#include <QLocale>
#include <QTimeZone>

namespace VornAPIKit::Test {

// The demonstration seed with the six filed docs in place of the two plain ones.
inline MemorySeed filedDocsSeed()
{
    MemorySeed seed = MemorySeed::makeDefault(DemoSecrets{});
    seed.docs = MemoryFoldersSeed::docs();
    seed.docHistory.clear();
    seed.docVersions.clear();
    return seed;
}

// One in-memory platform, signed in, with the docs, folders and decks services over one state and
// a clock the test moves by hand. Folder names sort in the English order.
struct DocsWorld {
    std::shared_ptr<MemoryCredentialStore> store = std::make_shared<MemoryCredentialStore>();
    std::shared_ptr<MemoryState> state;
    MemoryDocsService docs;
    MemoryFoldersService folders;
    MemoryPresentationsService decks;
    QDateTime now = QDateTime(QDate(2026, 9, 25), QTime(12, 0), QTimeZone::utc());

    explicit DocsWorld(MemorySeed seed = filedDocsSeed())
        : state(MemoryState::create(std::move(seed))), docs(state, store), folders(state, store), decks(state, store)
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        store->save({"a", "r", 1});
        state->setDocsClock([this] { return now; });
    }

    void later(int seconds) { now = now.addSecs(seconds); }
    QString stamp() const { return MemoryState::isoSeconds(now); }

    template<typename F>
    auto inStore(F &&work)
    {
        return withDocStore(*state, std::forward<F>(work));
    }
    MemorySeed seed()
    {
        return state->transact([](MemoryState::Turn &turn) { return turn.fields.seed; });
    }
    DocDetail doc(const QString &id)
    {
        return inStore([&](MemoryDocStore &s) { return s.turn.fields.seed.docs[s.indexById(id)]; });
    }
};

inline VornError docRefusal(int status, const char *code) { return VornError::rejected(status, QString::fromLatin1(code)); }

template<typename T, typename Key>
QStringList keysOf(const QList<T> &items, Key key)
{
    QStringList ids;
    for (const T &item : items)
        ids << key(item);
    return ids;
}

} // namespace VornAPIKit::Test
