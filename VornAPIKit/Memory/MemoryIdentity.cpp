/*
 * Changes and reports an app's name, colour, icon, code repository and style in the in-memory
 * platform. App records are edited in place inside a turn of the state, and the site source is
 * changed through the document store. A rewrite works on the source as read in that same step and
 * adds a version only when the text really changes. Input is checked before anything is written,
 * and results are returned as copies that outlive the turn.
 */
#include "VornAPIKit/Memory/MemoryAppsService.h"

#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Core/TextRules.h"
#include "VornAPIKit/Memory/MemoryDocStore.h"
#include "VornAPIKit/Memory/MemoryGate.h"
#include "VornAPIKit/Memory/MemoryStyles.h"
#include "VornAPIKit/Models/AppRecords.h"
#include "VornAPIKit/Models/CodeRecords.h"
#include "VornAPIKit/Models/DocRecords.h"

#include <QCryptographicHash>

#include <algorithm>
#include <cstring>

// An existing app's identity, icon, repository and look in the in-memory platform. Where a change
// also rewrites the site source (a new accent, a new look), the source is read, rewritten and
// stored in one step of the state, so a save or block edit that lands meanwhile is never lost
// under a rewrite of the text it replaced.

namespace VornAPIKit {

namespace {

// Stands in for the style and for the palette when an app has no stored row.
const QString defaultLook = QStringLiteral("vorn");

// A text with its spaces and tabs trimmed, none when nothing is left.
std::optional<QString> identityText(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    QString trimmed = trimmedHorizontal(*text);
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(std::move(trimmed));
}

// The pointer leads into the live app list, so writing through it changes the state. Use it only
// within the turn and before the list itself changes; null means no app has the id.
VornApp *homeApp(MemoryState::Turn &turn, const QString &id)
{
    QList<VornApp> &apps = turn.fields.seed.apps;
    const auto found = std::find_if(apps.begin(), apps.end(), [&](const VornApp &app) { return app.id == id; });
    return found == apps.end() ? nullptr : &*found;
}

// Only builds the error; the caller has to throw it.
VornError noSuchApp() { return VornError::rejected(404, QStringLiteral("not_found")); }

// The site's source rewritten by `rewrite` from the content as it stands now, and stored as a new
// version when it changed; the version stored, else none.
std::optional<int64_t> rewriteSite(MemoryDocStore &store, const VornApp &app,
                                   const std::function<std::optional<QString>(const QString &)> &rewrite)
{
    const DocDetail doc = MemoryAppsService::siteDoc(store.turn, app);
    const std::optional<QString> rewritten = rewrite(doc.content);
    // No text from the callback means it declined. Equal text is treated the same way, so setting
    // the accent a site already has does not add a version.
    if (!rewritten || *rewritten == doc.content)
        return std::nullopt;
    if (!store.updateDoc(doc.id, std::nullopt, *rewritten))
        return std::nullopt;
    // Read after the update, so it is the number of the version just stored.
    return store.currentVersion(doc.id);
}

// "mem-" and a 64-bit hash of the source in hexadecimal, signed as the number reads.
QString exportMark(const QString &source)
{
    const QByteArray digest = QCryptographicHash::hash(source.toUtf8(), QCryptographicHash::Sha256);
    int64_t value = 0;
    // Takes the first eight bytes of the digest in the machine's own byte order; memcpy avoids an
    // unaligned read.
    std::memcpy(&value, digest.constData(), sizeof value);
    // The sign is dropped in unsigned arithmetic, because negating the smallest signed value would
    // overflow. A value of 255 gives "mem-ff" and -255 gives "mem--ff"; short numbers are not
    // padded with zeros.
    const QString hex = QString::number(value < 0 ? -static_cast<uint64_t>(value) : static_cast<uint64_t>(value), 16);
    return QStringLiteral("mem-") + (value < 0 ? QStringLiteral("-") : QString()) + hex;
}

} // namespace

// Edits the header lines alone and leaves the rest to rebuilt(). With accent "blue", a line
// "accent: red" becomes "accent: blue"; with no accent line, one is added at the end. A source
// without a header gives none, so no header is invented for it.
std::optional<QString> MemoryAppsService::withAccent(const QString &source, const QString &accent)
{
    const auto header = MemorySiteHeader::in(source);
    if (!header)
        return std::nullopt;
    QStringList lines = header->text(source).split(u'\n');
    const QString line = QStringLiteral("accent: ") + accent;
    const auto first = std::find_if(lines.begin(), lines.end(),
                                    [](const QString &l) { return trimmedHorizontal(l).startsWith(u"accent:"); });
    if (first == lines.end()) {
        lines.append(line);
    } else {
        // A copy is needed because the loop overwrites the very line the iterator points at, and
        // later lines must still be compared with the old text. Lines equal to that text are all
        // replaced; an accent line with different text stays.
        const QString old = *first;
        for (QString &l : lines)
            if (l == old)
                l = line;
    }
    return header->rebuilt(source, lines.join(u'\n'));
}

// Judges by the leading bytes alone and does not decode the picture. The size tests come first in
// each condition, so short input gives false instead of an out-of-range read.
bool MemoryAppsService::sniffsAsRaster(const QByteArray &bytes)
{
    const auto starts = [&](qsizetype at, const char *mark, qsizetype need) {
        return bytes.size() >= need && bytes.mid(at, qsizetype(std::strlen(mark))) == QByteArray(mark);
    };
    // The casts to uchar matter: where char is signed, 0x89 would read as a negative number and
    // never match.
    const bool png = bytes.size() >= 8 && uchar(bytes[0]) == 0x89 && bytes.mid(1, 3) == "PNG";
    const bool jpeg = bytes.size() >= 3 && uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xD8 && uchar(bytes[2]) == 0xFF;
    // "GIF8" is the common start of GIF87a and GIF89a, and six bytes is the length of either mark.
    const bool gif = starts(0, "GIF8", 6);
    // RIFF is a container that also holds other formats such as WAV, so bytes 8 to 11 must name
    // WEBP as well.
    const bool webp = starts(0, "RIFF", 12) && bytes.mid(8, 4) == "WEBP";
    return png || jpeg || gif || webp;
}

// The palette names setStyle() accepts; letter case counts.
const QStringList &MemoryAppsService::palettes()
{
    static const QStringList names{QStringLiteral("vorn"),  QStringLiteral("ocean"),  QStringLiteral("forest"),
                                   QStringLiteral("amber"), QStringLiteral("ember"),  QStringLiteral("violet"),
                                   QStringLiteral("midnight")};
    return names;
}

// Works in two steps: the app record first, then the site's accent where the colour has one. A
// blank field counts as not given, so this call can replace a value but cannot clear it.
QCoro::Task<AppIdentityResult> MemoryAppsService::setIdentity(QString id, std::optional<QString> icon,
                                                              std::optional<QString> color, std::optional<QString> title)
{
    MemoryGate{credentials}.require();
    const std::optional<QString> iconWord = identityText(icon);
    const std::optional<QString> colorName = identityText(color);
    const std::optional<QString> shownTitle = identityText(title);
    if (!iconWord && !colorName && !shownTitle)
        throw VornError::rejected(400, QStringLiteral("nothing_to_set"));
    // Tested before the turn, so a bad colour does not leave a new icon or title behind.
    if (colorName && !AppIntake::colors().contains(*colorName))
        throw VornError::rejected(400, QStringLiteral("invalid_identity"));
    const VornApp app = state->transact([&](MemoryState::Turn &turn) {
        VornApp *stored = homeApp(turn, id);
        if (!stored)
            throw noSuchApp();
        if (iconWord)
            stored->icon = iconWord;
        if (colorName)
            stored->color = colorName;
        if (shownTitle)
            stored->displayName = shownTitle;
        // Returns a copy, since the pointer is of no use once the turn ends.
        return *stored;
    });
    std::optional<int64_t> siteVersion;
    const auto &stops = MemorySeed::accentStops();
    // Without a colour the search is skipped and end() is used, so a change of icon or title never
    // touches the site. A colour that has no accent stop also stops here.
    if (const auto stop = colorName ? stops.find(*colorName) : stops.end(); stop != stops.end()) {
        const QString accent = stop->second;
        siteVersion = withDocStore(*state, [&](MemoryDocStore &store) -> std::optional<int64_t> {
            // The app is looked up again because this is a new step and the record may have
            // changed since the first; the earlier copy serves if it is gone.
            const VornApp *now = homeApp(store.turn, app.id);
            const VornApp current = now ? *now : app;
            // An app with neither a site document id nor an entry among the seeded sites has
            // nothing to rewrite, so the colour is stored and no version is reported.
            if (!current.webDocId && !store.turn.fields.seed.appSites.contains(current.id))
                return std::nullopt;
            return rewriteSite(store, current, [&](const QString &content) -> std::optional<QString> {
                // A locked accent is not an error: the colour stays on the app record, and the
                // answer says that the site was not updated.
                if (accentLocked(content))
                    return std::nullopt;
                return withAccent(content, accent);
            });
        });
    }
    co_return AppIdentityResult{app.id, app.name, app.icon, app.color, app.displayName, app.iconUrl, siteVersion.has_value(),
                                siteVersion};
}

// The two unnamed strings are ignored. The bytes are examined but not kept; what is stored is an
// address made from the app id, so a second upload gives the same address.
QCoro::Task<AppIconResult> MemoryAppsService::uploadIcon(QString id, QString, QString, QByteArray data)
{
    MemoryGate{credentials}.require();
    if (data.isEmpty())
        throw VornError::rejected(400, QStringLiteral("missing_file"));
    // Empty data was already answered with a 400, so the 415 here means there is content but its
    // start matches none of the four image formats.
    if (!sniffsAsRaster(data))
        throw VornError::rejected(415, QStringLiteral("bad_image"));
    const QString url = QStringLiteral("/images/mem-icon-") + id + QStringLiteral("/file");
    co_return state->transact([&](MemoryState::Turn &turn) {
        VornApp *stored = homeApp(turn, id);
        if (!stored)
            throw noSuchApp();
        stored->iconUrl = url;
        return AppIconResult{stored->id, url};
    });
}

QCoro::Task<AppIconResult> MemoryAppsService::removeIcon(QString id)
{
    MemoryGate{credentials}.require();
    co_return state->transact([&](MemoryState::Turn &turn) {
        VornApp *stored = homeApp(turn, id);
        if (!stored)
            throw noSuchApp();
        // Resetting an address that is already absent changes nothing, so removing an icon twice
        // succeeds.
        stored->iconUrl.reset();
        return AppIconResult{stored->id, std::nullopt};
    });
}

// Can be repeated: a later call answers "exists" and still refreshes the site file from the
// current source.
QCoro::Task<AppRepoCreated> MemoryAppsService::createRepo(QString id)
{
    const VornApp app = row(id);
    co_return state->transact([&](MemoryState::Turn &turn) {
        const QString source = siteDoc(turn, app).content;
        VornApp *stored = homeApp(turn, app.id);
        if (!stored)
            throw noSuchApp();
        // Read before the flag is set, or the first call would report "exists" too.
        const bool existed = stored->repoProvisioned;
        stored->repoProvisioned = true;
        stored->cloneUrl = turn.fields.seed.cloneUrl(stored->name);
        auto &files = turn.fields.seed.appCode;
        // The README is written only for an app with no code entry yet, so files already there are
        // kept. The site file below is replaced on each call.
        if (!files.contains(stored->id))
            files[stored->id] = {{QStringLiteral("README.md"), QStringLiteral("# ") + stored->name + u'\n'}};
        files[stored->id][QStringLiteral("site/index.vorn")] = source;
        // The export mark is given only when the repository is new; a repeated call returns none,
        // even if the source has changed.
        return AppRepoCreated{stored->id, existed ? QStringLiteral("exists") : QStringLiteral("created"), true, stored->cloneUrl,
                              existed ? std::nullopt : std::optional<QString>(exportMark(source))};
    });
}

// The style comes from the first place that has one: the site source, then the stored row, then
// the default. The source field tells which it was, as "doc", "row" or "default".
QCoro::Task<AppStyle> MemoryAppsService::style(QString id)
{
    const VornApp app = row(id);
    co_return withDocStore(*state, [&](MemoryDocStore &store) {
        const DocDetail doc = siteDoc(store.turn, app);
        const auto &rows = store.turn.fields.seed.appStyleRows;
        const auto stored = rows.find(app.id);
        AppStyle answer;
        answer.appId = app.id;
        // A stored row is a pair of style and palette. The palette is never read from the site
        // source, so a style from "doc" can appear with a palette from the row.
        answer.palette = stored == rows.end() ? defaultLook : stored->second.second;
        answer.siteVersion = store.currentVersion(doc.id);
        answer.styleLocked = MemorySiteStyle::locked(doc.content);
        if (const std::optional<QString> key = MemorySiteStyle::key(doc.content)) {
            answer.style = *key;
            answer.source = QStringLiteral("doc");
        } else if (stored != rows.end()) {
            answer.style = stored->second.first;
            answer.source = QStringLiteral("row");
        } else {
            answer.style = defaultLook;
            answer.source = QStringLiteral("default");
        }
        return answer;
    });
}

// Style and palette can be set together or alone. The tests that can refuse the request run before
// the row is written, so a refusal leaves the old pair in place.
QCoro::Task<AppStyleResult> MemoryAppsService::setStyle(QString id, std::optional<QString> style, std::optional<QString> palette)
{
    MemoryGate{credentials}.require();
    const std::optional<QString> look = identityText(style);
    const std::optional<QString> colours = identityText(palette);
    if (!look && !colours)
        throw VornError::rejected(400, QStringLiteral("nothing_to_set"));
    const VornApp app = row(id);
    co_return withDocStore(*state, [&](MemoryDocStore &store) {
        const QList<StyleEntry> &looks = store.turn.fields.seed.styles;
        if (look && std::none_of(looks.begin(), looks.end(), [&](const StyleEntry &entry) { return entry.key == *look; }))
            throw VornError::rejected(400, QStringLiteral("invalid_style"));
        if (colours && !palettes().contains(*colours))
            throw VornError::rejected(400, QStringLiteral("invalid_style"));
        const DocDetail doc = siteDoc(store.turn, app);
        // The lock guards the style only; a request with just a palette goes through on a locked
        // site.
        if (look && MemorySiteStyle::locked(doc.content))
            throw VornError::rejected(409, QStringLiteral("style_locked"));
        auto &rows = store.turn.fields.seed.appStyleRows;
        // Starts from the stored pair so that the half not given is kept. For an app without a
        // row, setting only the palette "ocean" stores the pair "vorn" and "ocean".
        std::pair<QString, QString> row = rows.contains(app.id) ? rows[app.id] : std::pair(defaultLook, defaultLook);
        if (look)
            row.first = *look;
        if (colours)
            row.second = *colours;
        rows[app.id] = row;
        std::optional<int64_t> version;
        // Only a style is written into the site source. A palette change alone reports no new
        // version, and so does a style that leaves the text as it was.
        if (look)
            version = rewriteSite(store, app, [&](const QString &content) { return MemorySiteStyle::with(content, *look); });
        return AppStyleResult{app.id, row.first, row.second, version.has_value(), version};
    });
}

} // namespace VornAPIKit
