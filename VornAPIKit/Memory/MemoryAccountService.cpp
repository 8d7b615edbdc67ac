#include "VornAPIKit/Memory/MemoryAccountService.h"

#include "VornAPIKit/Core/CredentialStore.h"
#include "VornAPIKit/Core/TextRules.h"
#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Memory/MemoryDocStore.h"
#include "VornAPIKit/Memory/MemoryGate.h"
#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Models/AccountRecords.h"

#include <algorithm>

namespace VornAPIKit {

namespace {

VornError formRefusal(const char *code) { return VornError::rejected(400, QString::fromLatin1(code)); }

bool isUsername(const QString &name)
{
    if (graphemeCount(name) < 3)
        return false;
    const QList<uint> points = name.toUcs4();
    return std::all_of(points.begin(), points.end(),
                       [](uint c) { return QChar::isLetterOrNumber(c) || c == u'-' || c == u'_'; });
}

// The text trimmed, or the refusal when nothing is left or it runs past `most` characters.
QString trimmedWithin(const QString &text, qsizetype most, const char *code)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || graphemeCount(trimmed) > most)
        throw formRefusal(code);
    return trimmed;
}

} // namespace

QCoro::Task<AccountProfile> MemoryAccountService::profile()
{
    MemoryGate{credentials}.require();
    co_return state->transact([](MemoryState::Turn &turn) {
        const UserProfile &p = turn.fields.seed.profile;
        return AccountProfile{p.email, p.username, p.displayName, p.plan};
    });
}

QCoro::Task<ThemePreference> MemoryAccountService::themePreference()
{
    MemoryGate{credentials}.require();
    co_return state->transact([](MemoryState::Turn &turn) { return turn.fields.seed.theme; });
}

QCoro::Task<> MemoryAccountService::setTheme(QString preference)
{
    MemoryGate{credentials}.require();
    checkTheme(preference);
    state->transact([&](MemoryState::Turn &turn) { turn.fields.seed.theme = ThemePreference{preference}; });
    co_return;
}

QCoro::Task<> MemoryAccountService::updateProfile(std::optional<QString> username, std::optional<QString> displayName)
{
    MemoryGate{credentials}.require();
    if (username) {
        if (!isUsername(*username))
            throw formRefusal("invalid_username");
        const QString wanted = username->toLower();
        const bool taken = state->transact([&](MemoryState::Turn &turn) {
            const auto &members = turn.fields.seed.members;
            return std::any_of(members.begin(), members.end(), [&](const WorkspaceMember &member) {
                return !member.isSelf && member.name.toLower() == wanted;
            });
        });
        if (taken)
            throw VornError::rejected(409, QStringLiteral("username_taken"));
    }
    state->transact([&](MemoryState::Turn &turn) {
        UserProfile &p = turn.fields.seed.profile;
        if (username)
            p.username = *username;
        if (displayName)
            p.displayName = *displayName;
    });
    co_return;
}

QCoro::Task<QList<SupportRequest>> MemoryAccountService::submitSupport(QString subject, QString category, QString message)
{
    MemoryGate{credentials}.require();
    const QString trimmedSubject = trimmedWithin(subject, 200, "invalid_subject");
    if (!SupportRequest::categories().contains(category))
        throw formRefusal("invalid_category");
    trimmedWithin(message, 5000, "invalid_message");
    co_return state->transact([&](MemoryState::Turn &turn) {
        const QString id = turn.nextId(QStringLiteral("sr"));
        auto &requests = turn.fields.seed.supportRequests;
        requests.prepend({id, trimmedSubject, category, QStringLiteral("open"), MemoryState::stamp()});
        return requests;
    });
}

QCoro::Task<DocsSettings> MemoryAccountService::docsSettings()
{
    MemoryGate{credentials}.require();
    co_return state->transact([](MemoryState::Turn &turn) { return DocsSettings{turn.fields.seed.docsNewLocation}; });
}

QCoro::Task<DocsSettings> MemoryAccountService::setDocsNewLocation(QString location)
{
    MemoryGate{credentials}.require();
    checkLocation(location);
    co_return withDocStore(*state, [&](MemoryDocStore &store) {
        const DocsSettings settings{location};
        if (settings.folderID() && !store.folder(location))
            throw formRefusal("unknown_folder");
        store.turn.fields.seed.docsNewLocation = location;
        return settings;
    });
}

QCoro::Task<> MemoryAccountService::deleteAccount(QString password)
{
    MemoryGate{credentials}.require();
    checkPassword(password);
    const QString email = state->transact([&](MemoryState::Turn &turn) {
        const QString own = turn.fields.seed.profile.email;
        const auto &accounts = turn.fields.seed.accounts;
        const auto found = std::find_if(accounts.begin(), accounts.end(), [&](const MemoryAccount &account) {
            return account.email.compare(own, Qt::CaseInsensitive) == 0;
        });
        if (found == accounts.end())
            throw VornError::rejected(404, QStringLiteral("not_found"));
        if (found->password != password)
            throw VornError::rejected(401, QStringLiteral("invalid_credentials"));
        return own;
    });
    state->transact([&](MemoryState::Turn &turn) {
        turn.fields.seed.accounts.removeIf(
            [&](const MemoryAccount &account) { return account.email.compare(email, Qt::CaseInsensitive) == 0; });
    });
    credentials->clear();
    co_return;
}

QCoro::Task<std::optional<VornySettings>> MemoryAccountService::vorny()
{
    MemoryGate{credentials}.require();
    co_return state->transact([](MemoryState::Turn &turn) { return turn.fields.seed.vorny; });
}

QCoro::Task<VornySettings> MemoryAccountService::setVorny(VornySettingsPatch patch)
{
    MemoryGate{credentials}.require();
    checkVornyPatch(patch);
    co_return state->transact([&](MemoryState::Turn &turn) {
        VornySettings settings = turn.fields.seed.vorny.value_or(VornySettings{});
        if (patch.look)
            settings.look = *patch.look;
        if (patch.voice)
            settings.voice = patch.voice;
        if (patch.voiceMuted)
            settings.voiceMuted = *patch.voiceMuted;
        settings.updatedAt = MemoryState::isoSeconds(QDateTime::currentDateTimeUtc());
        turn.fields.seed.vorny = settings;
        return settings;
    });
}

} // namespace VornAPIKit
