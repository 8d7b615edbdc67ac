#include "VornAPIKit/Memory/MemoryAppsService.h"

#include "VornAPIKit/Core/TextRules.h"
#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Memory/MemoryDocStore.h"
#include "VornAPIKit/Memory/MemoryGate.h"
#include "VornAPIKit/Models/AccountRecords.h"
#include "VornAPIKit/Models/AppRecords.h"
#include "VornAPIKit/Models/DocRecords.h"

#include <QDateTime>

#include <array>
#include <set>

// A new app from a sentence in the in-memory platform: a suggestion read off the words, then the
// app with its starter website, made in one step of the state so two creations never share an id.

namespace VornAPIKit {

namespace {

using Keyword = std::pair<const char *, const char *>;

constexpr std::array<Keyword, 12> colourWords{{{"lavender", "blue-purple"}, {"purple", "purple-indigo"},
                                               {"pink", "pink-orange"}, {"orange", "orange-yellow"},
                                               {"teal", "teal-green"}, {"red", "red-pink"},
                                               {"indigo", "indigo-blue"}, {"green", "green-mint"},
                                               {"cyan", "cyan-blue"}, {"mint", "mint-teal"},
                                               {"brown", "brown-orange"}, {"blue", "blue-cyan"}}};
constexpr std::array<Keyword, 15> iconWords{{{"cone", "hard-hat"}, {"construction", "hard-hat"}, {"tool", "wrench"},
                                             {"truck", "truck"}, {"dog", "dog"}, {"pet", "dog"}, {"shop", "cart"},
                                             {"store", "cart"}, {"booking", "calendar"}, {"book", "book"},
                                             {"schedule", "calendar"}, {"track", "activity"},
                                             {"dashboard", "activity"}, {"restaurant", "coffee"}, {"cafe", "coffee"}}};


template<size_t N>
QString keywordOf(const QString &lower, const std::array<Keyword, N> &words, const char *fallback)
{
    for (const auto &[word, value] : words)
        if (lower.contains(QLatin1String(word)))
            return QString::fromLatin1(value);
    return QString::fromLatin1(fallback);
}

QString trimmedOf(QString text, QStringView marks)
{
    while (!text.isEmpty() && marks.contains(text.front()))
        text.remove(0, 1);
    while (!text.isEmpty() && marks.contains(text.back()))
        text.chop(1);
    return text;
}

std::optional<QString> quotedTitle(const QString &text)
{
    const std::pair<QChar, QChar> quotes[] = {{u'"', u'"'}, {QChar(0x201C), QChar(0x201D)}};
    for (const auto &[open, close] : quotes) {
        const qsizetype start = text.indexOf(open);
        if (start < 0)
            continue;
        const qsizetype end = text.indexOf(close, start + 1);
        if (end > start + 1)
            return text.mid(start + 1, end - start - 1);
    }
    return std::nullopt;
}

std::optional<QString> markedTitle(const QString &text)
{
    for (const char *marker : {"called ", "named ", "for "}) {
        const qsizetype at = text.indexOf(QLatin1String(marker));
        if (at < 0)
            continue;
        QStringList taken;
        for (const QString &word : text.mid(at + qsizetype(strlen(marker))).split(u' ', Qt::SkipEmptyParts)) {
            if (!word.front().isUpper() && !word.front().isNumber())
                break;
            taken << trimmedOf(word, u",.;");
        }
        if (!taken.isEmpty())
            return taken.join(u' ');
    }
    return std::nullopt;
}

QString wordTitle(const QString &text)
{
    static const QStringList stops{"a", "an", "the", "make", "me", "build", "create"};
    QStringList kept;
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts)) {
        if (stops.contains(word.toLower()))
            continue;
        QString trimmed = trimmedOf(word, u",.").toLower();
        if (!trimmed.isEmpty())
            trimmed[0] = trimmed[0].toUpper();
        kept << trimmed;
        if (kept.size() == 3)
            break;
    }
    return kept.join(u' ');
}

// The app id after the last one: "a-" and one more than the home list holds, else the next number
// no workspace's list holds, so a moved-away app or a second creation never shares its id.
QString freshAppId(const MemorySeed &seed)
{
    std::set<QString> taken;
    for (const VornApp &app : seed.apps)
        taken.insert(app.id);
    for (const auto &[workspace, apps] : seed.otherApps)
        for (const VornApp &app : apps)
            taken.insert(app.id);
    for (qsizetype n = seed.apps.size() + 1;; ++n)
        if (const QString id = QStringLiteral("a-%1").arg(n); !taken.contains(id))
            return id;
}

} // namespace

AppIntake MemoryAppsService::intakeFromWords(const QString &text)
{
    AppIntake intake;
    intake.title = quotedTitle(text).value_or(markedTitle(text).value_or(wordTitle(text)));
    const QString lower = text.toLower();
    intake.color = keywordOf(lower, colourWords, "blue-cyan");
    intake.icon = keywordOf(lower, iconWords, "apps");
    intake.description = trimmedOf(text, u".");
    intake.name = slug(intake.title);
    return intake;
}

QString MemoryAppsService::slug(const QString &text)
{
    QString out;
    for (const uint point : text.toLower().toUcs4()) {
        if (QChar::isLetterOrNumber(point))
            out += QString::fromUcs4(reinterpret_cast<const char32_t *>(&point), 1);
        else if (!out.isEmpty() && !out.endsWith(u'-'))
            out += u'-';
    }
    while (out.endsWith(u'-'))
        out.chop(1);
    return out.isEmpty() ? QStringLiteral("app") : out;
}

void MemoryAppsService::noteAppCreated(MemoryState::Turn &turn, const QString &appId)
{
    const TutorialState now = turn.tutorial();
    if (now.isCompleted() || now.artifactId)
        return;
    const QString stamp = MemoryState::stamp();
    turn.setTutorial(TutorialState{QStringLiteral("completed"), QStringLiteral("app"), now.conversationId,
                                   QStringLiteral("app"), appId, std::nullopt, now.startedAt.value_or(stamp), stamp, false});
}

QCoro::Task<AppIntake> MemoryAppsService::intake(QString text)
{
    MemoryGate{credentials}.require();
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        throw VornError::rejected(400, QStringLiteral("text_required"));
    co_return intakeFromWords(trimmed);
}

QCoro::Task<AppSiteCreated> MemoryAppsService::createSite(AppIntake intake, std::optional<QString> template_)
{
    MemoryGate{credentials}.require();
    const QString title = trimmedHorizontal(intake.title);
    if (title.isEmpty() || !AppIntake::colors().contains(intake.color))
        throw VornError::rejected(400, QStringLiteral("create_failed"));
    const QString name = intake.name.isEmpty() ? slug(title) : intake.name;
    AppSiteCreated answer;
    answer.template_ = template_.value_or(QStringLiteral("landing-v1"));
    withDocStore(*state, [&](MemoryDocStore &store) {
        MemorySeed &seed = store.turn.fields.seed;
        const auto existing = std::find_if(seed.apps.begin(), seed.apps.end(), [&](const VornApp &app) { return app.name == name; });
        if (existing != seed.apps.end()) {
            const DocDetail doc = siteDoc(store.turn, *existing);
            answer.appId = existing->id;
            answer.name = existing->name;
            answer.title = existing->displayName.value_or(existing->name);
            answer.webDocId = doc.id;
            answer.version = store.currentVersion(doc.id);
            answer.created = false;
            return;
        }
        VornApp app;
        app.id = freshAppId(seed);
        app.name = name;
        app.slug = name;
        app.description = intake.description;
        app.createdAt = MemoryState::isoSeconds(QDateTime::currentDateTimeUtc());
        app.icon = intake.icon;
        app.color = intake.color;
        app.displayName = title;
        app.targets = {QStringLiteral("web")};
        app.webDocId = QStringLiteral("site-") + app.id;
        seed.apps.append(app);
        const auto &stops = MemorySeed::accentStops();
        const auto stop = stops.find(intake.color);
        seed.appSites[app.id] =
            MemorySeed::standInSite(title, intake.description, stop == stops.end() ? QStringLiteral("#3b82f6") : stop->second);
        noteAppCreated(store.turn, app.id);
        const DocDetail doc = siteDoc(store.turn, app);
        answer.appId = app.id;
        answer.name = name;
        answer.title = title;
        answer.webDocId = doc.id;
        answer.version = 1;
        answer.created = true;
    });
    answer.siteId = QStringLiteral("site-row-") + answer.appId;
    co_return answer;
}

} // namespace VornAPIKit
