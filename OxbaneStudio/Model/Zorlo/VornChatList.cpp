/*
 * Turns chat data into what the chat panel shows: error cards, day sections, search hits, starter
 * rows, transcript blocks, copyable code fences and names for pasted text. The functions work from
 * their arguments and the data they share is constant, so no call depends on an earlier one. The
 * list search and the find bar both trim their query and then use the same comparison, so they
 * agree on what a hit is. Blocks and fences are each built in one pass that gathers rows or lines
 * until something closes the open one.
 */
#include "OxbaneStudio/Model/Zorlo/VornChatList.h"

#include "OxbaneStudio/Model/Zorlo/VornChatStreamState.h"
#include "OxbaneStudio/Model/Zorlo/VornModelCatalog.h"

#include <QLocale>

#include <cmath>

namespace OxbaneStudio {

namespace {
// Stands in when a rejection about credits or the tier carries no upgradeURL of its own.
const QString billingPath = QStringLiteral("/settings/billing");
}

// The type of the rejection picks only the button; the sentence comes from refusalSentence in
// every case. A kind without a branch here ends at TryAgain, so a new kind needs its own branch
// when sending again is not the right offer.
VornChatFault vornChatFault(const VornAgentRejection &rejection)
{
    using R = VornAgentRejection;
    using F = VornChatFault;
    VornChatFault fault{VornChatStreamState::refusalSentence(rejection), std::nullopt};
    if (const auto *credits = std::get_if<R::OutOfCredits>(&rejection.value))
        fault.action = F::TopUp{credits->upgradeURL.value_or(billingPath)};
    else if (const auto *locked = std::get_if<R::StandardTierLocked>(&rejection.value))
        fault.action = F::TopUp{locked->upgradeURL.value_or(billingPath)};
    else if (std::holds_alternative<R::AuthExpired>(rejection.value))
        fault.action = F::SignIn{};
    else
        fault.action = F::TryAgain{};
    return fault;
}

std::optional<QString> vornChatFaultActionTitle(const VornChatFault &fault)
{
    if (!fault.action)
        return std::nullopt;
    // The order must follow the alternatives of VornChatFault::Action, because the variant's index
    // picks the title: SignIn is alternative 1 and reads "Sign in". An alternative added there
    // without a title here would read past the end of the array.
    static const QString titles[] = {QStringLiteral("Top up"), QStringLiteral("Sign in"), QStringLiteral("Try again"),
                                     QStringLiteral("Pick another model"), QStringLiteral("Continue")};
    return titles[fault.action->index()];
}

QString vornChatListBucketName(VornChatListBucket bucket)
{
    switch (bucket) {
    case VornChatListBucket::today: return QStringLiteral("Today");
    case VornChatListBucket::yesterday: return QStringLiteral("Yesterday");
    case VornChatListBucket::earlier: break;
    }
    return QStringLiteral("Earlier");
}

// Compares against the names vornChatListBucketName gives, so the two directions cannot drift
// apart. The match is exact: "Today" is found, "today" is not. A new bucket must also join the
// loop's list.
std::optional<VornChatListBucket> vornChatListBucketNamed(const QString &name)
{
    for (auto bucket : {VornChatListBucket::today, VornChatListBucket::yesterday, VornChatListBucket::earlier}) {
        if (vornChatListBucketName(bucket) == name)
            return bucket;
    }
    return std::nullopt;
}

VornChatListBucket vornChatListBucket(const std::optional<QDateTime> &date, const QDateTime &now)
{
    if (!date || !date->isValid())
        return VornChatListBucket::earlier;
    // Both moments become local before the clock time is dropped, so sections change at local
    // midnight and not after 24 hours: a chat from 23:50 looked at 00:10 is already under
    // yesterday.
    const QDate day = date->toLocalTime().date();
    const QDate today = now.toLocalTime().date();
    if (day == today)
        return VornChatListBucket::today;
    const QDate yesterday = today.addDays(-1);
    if (yesterday.isValid() && day == yesterday)
        return VornChatListBucket::yesterday;
    return VornChatListBucket::earlier;
}

bool vornChatListContains(const QString &text, const QString &filter)
{
    // Case folding through the user's locale, so a Turkish dotted I finds its small letter.
    const QLocale locale;
    return locale.toLower(text).contains(locale.toLower(filter));
}

bool vornChatListMatches(const QString &title, const std::optional<QString> &firstAsk, const QString &filter)
{
    const QString needle = VornModelChoiceCopy::trimmedHorizontally(filter);
    // A blank filter must be settled before comparing and means no filtering, while a blank query
    // in VornChatFind::matches finds no rows.
    if (needle.isEmpty())
        return true;
    return vornChatListContains(title, needle) || (firstAsk && vornChatListContains(*firstAsk, needle));
}

bool HarnessLaunch::isActive(const std::map<QString, QString> &environment)
{
    // The platform harness's two variables, and the one our test runner sets for every test.
    for (const char *name : {"XCTestConfigurationFilePath", "XCTestBundlePath", "OXB_TEST_HARNESS"}) {
        // Presence alone counts. The value is not read, so a variable set to "0" still turns this
        // on.
        if (environment.contains(QString::fromLatin1(name)))
            return true;
    }
    return false;
}

// The order matters to rows(): the last starter is the one dropped when a "Continue" row takes a
// place, and its tint colours that row.
const std::vector<VornChatStarter> &VornChatStarters::plainAsks()
{
    using K = PanelIcon::Kind;
    static const std::vector<VornChatStarter> starters{
        {QStringLiteral("board"), QStringLiteral("What is on the board"),
         QStringLiteral("What is on the board right now, and what does each knob do?"),
         {K::symbol, QStringLiteral("slider.horizontal.3")}, QColor(0x34, 0xC7, 0x59)},
        {QStringLiteral("song"), QStringLiteral("Where the song stands"),
         QStringLiteral("Where does the song stand \u2014 tracks, takes, tempo, and what is armed?"),
         {K::symbol, QStringLiteral("waveform")}, QColor(0xFF, 0x95, 0x00)},
        {QStringLiteral("sitting"), QStringLiteral("Start a sitting"),
         QStringLiteral("Start a sitting: I have the ProRMP and a few pedals to capture tonight."),
         {K::symbol, QStringLiteral("guitars")}, QColor(0xAF, 0x52, 0xDE)},
        {QStringLiteral("explain"), QStringLiteral("What Zorlo can do here"), QStringLiteral("What can you do in Oxbane Studio?"),
         {K::emblem, QStringLiteral("jz-cactus")}, QColor(0x00, 0x7A, 0xFF)},
    };
    return starters;
}

std::vector<VornChatStarter> VornChatStarters::rows(const std::optional<QString> &last)
{
    std::vector<VornChatStarter> rows;
    // An empty title counts as none, which avoids a "Continue: " row with nothing after it.
    if (last && !last->isEmpty()) {
        rows.push_back({QStringLiteral("last"), QStringLiteral("Continue: ") + *last,
                        QStringLiteral("Pick up where we left off on \"") + *last + QStringLiteral("\"."),
                        {PanelIcon::Kind::emblem, QStringLiteral("jz-cactus")}, plainAsks().back().tint});
    }
    // With a last title one place is taken, so board, song and sitting follow and explain is left
    // out; without one all four fit.
    for (const VornChatStarter &starter : plainAsks()) {
        if (rows.size() >= 4)
            break;
        rows.push_back(starter);
    }
    return rows;
}

const std::map<QString, QString> &PanelIcon::symbolsForAssets()
{
    static const std::map<QString, QString> symbols{
        {QStringLiteral("hx-vorndoc"), QStringLiteral("doc.text")},
        {QStringLiteral("hx-task"), QStringLiteral("checkmark.circle")},
        {QStringLiteral("hx-site"), QStringLiteral("globe")},
        {QStringLiteral("hx-bot"), QStringLiteral("cpu")},
    };
    return symbols;
}

bool PanelIcon::isMascot(const QString &asset)
{
    return asset == QLatin1String("hx-vorny") || asset == QLatin1String("hx-vorny-hero") || asset == QLatin1String("jz-cactus");
}

std::optional<QString> PanelIcon::symbolName() const
{
    switch (kind) {
    case Kind::symbol: return name;
    case Kind::emblem: return std::nullopt;
    case Kind::asset: break;
    }
    // Mascots have no entry in the table, so without this check before the lookup they would come
    // out as "circle". For other assets "hx-site" gives "globe" and an unlisted name gives
    // "circle".
    if (isMascot(name))
        return std::nullopt;
    const auto found = symbolsForAssets().find(name);
    return found == symbolsForAssets().end() ? QStringLiteral("circle") : found->second;
}

namespace {

// Both the splitting and the headings use this name, so an answer without a title and one titled
// "Zorlo" share a block.
QString speakerName(const VornChatEntry &entry)
{
    return entry.title.value_or(QStringLiteral("Zorlo"));
}

bool standsAlone(VornChatEntry::Role role)
{
    using R = VornChatEntry::Role;
    return role == R::receipt || role == R::app || role == R::doc;
}

} // namespace

// Rows gather in `run` until the next one cannot join, then close() turns the run into a block. An
// ask, three steps, an answer by A, a receipt and another answer by A give five blocks: "You",
// folded steps, "A", the receipt, and "A" again. With an app row in place of the receipt, the
// second answer would have no heading.
std::vector<VornChatGroup> VornChatGroup::groups(const std::vector<VornChatEntry> &entries)
{
    using K = VornChatEntry::Kind;
    using R = VornChatEntry::Role;
    std::vector<VornChatGroup> result;
    std::vector<VornChatEntry> run;
    // The speaker named most recently. Steps, app rows and doc rows leave it alone, so an answer
    // that resumes after them is not named again.
    std::optional<QString> lastHeading;
    const auto close = [&] {
        if (run.empty())
            return;
        const VornChatEntry &first = run.front();
        VornChatGroup group;
        switch (first.kind) {
        case K::user:
            group.kind = Kind::user;
            group.heading = QStringLiteral("You");
            lastHeading = group.heading;
            break;
        case K::assistant: {
            group.kind = Kind::assistant;
            const QString name = speakerName(first);
            if (lastHeading != name)
                group.heading = name;
            lastHeading = name;
            break;
        }
        case K::tool:
            switch (first.role) {
            case R::receipt:
                group.kind = Kind::receipt;
                // Forgetting the speaker makes the next answer show its name even when the same
                // model goes on.
                lastHeading.reset();
                break;
            case R::app: group.kind = Kind::app; break;
            case R::doc: group.kind = Kind::doc; break;
            case R::step:
            case R::reference:
                group.kind = Kind::steps;
                // Read before the run is moved away below. Two steps stay open, three start
                // folded.
                group.collapsed = run.size() > 2;
                break;
            }
            break;
        }
        group.entries = std::move(run);
        // A moved-from vector has no promised content, so it is cleared before the next rows are
        // gathered.
        run.clear();
        result.push_back(std::move(group));
    };
    for (const VornChatEntry &entry : entries) {
        if (!run.empty()) {
            const VornChatEntry &last = run.back();
            // Steps and references may share a block. Both neighbours are checked for standing
            // alone, so a receipt neither joins the steps before it nor takes in those after it.
            const bool splits = last.kind != entry.kind
                || (entry.kind == K::assistant && speakerName(last) != speakerName(entry))
                || (entry.kind == K::tool && (standsAlone(last.role) || standsAlone(entry.role)));
            if (splits)
                close();
        }
        run.push_back(entry);
    }
    // The last run has no following row to close it. With no entries, close() returns at once and
    // the result is empty.
    close();
    return result;
}

// A line scanner with one open fence at most. The lines "```cpp", "int a;" and "```" give index 0,
// language "cpp" and code "int a;".
std::vector<VornChatCodeFence> VornChatCodeFence::fences(const QString &text)
{
    struct Open {
        QString marker;
        std::optional<QString> language;
        QStringList lines;
    };
    std::vector<VornChatCodeFence> found;
    std::optional<Open> open;
    for (const QStringView line : QStringView(text).split(u'\n')) {
        const QString trimmed = VornModelChoiceCopy::trimmedHorizontally(line.toString());
        if (open) {
            // Only a line holding the bare marker closes the fence, so "~~~" or "```cpp" inside a
            // backtick block is kept as code.
            if (trimmed == open->marker) {
                found.push_back({int64_t(found.size()), open->language, open->lines.join(u'\n')});
                open.reset();
            } else {
                // The untrimmed line is stored, so the code keeps its indentation.
                open->lines << line.toString();
            }
            continue;
        }
        QString marker;
        if (trimmed.startsWith(QLatin1String("```")))
            marker = QStringLiteral("```");
        else if (trimmed.startsWith(QLatin1String("~~~")))
            marker = QStringLiteral("~~~");
        else
            continue;
        // What follows the three marker characters is the language; a bare marker leaves it unset
        // instead of empty.
        const QString language = VornModelChoiceCopy::trimmedHorizontally(trimmed.mid(3));
        open = Open{marker, language.isEmpty() ? std::nullopt : std::optional<QString>(language), {}};
    }
    return found;
}

std::vector<QUuid> VornChatFind::matches(const QString &query, const std::vector<VornChatEntry> &entries)
{
    const QString needle = VornModelChoiceCopy::trimmedHorizontally(query);
    std::vector<QUuid> ids;
    if (needle.isEmpty())
        return ids;
    for (const VornChatEntry &entry : entries) {
        if (vornChatListContains(entry.text, needle) || (entry.title && vornChatListContains(*entry.title, needle)))
            ids.push_back(entry.id);
    }
    return ids;
}

QString VornChatPaste::chipName(const QString &text)
{
    // Counted in UTF-8 bytes, not characters, so "é" as a single code point counts as 2.
    const qsizetype bytes = text.toUtf8().size();
    QString size;
    if (bytes <= 999)
        size = QString::number(bytes) + QStringLiteral(" B");
    else if (bytes <= 999'999)
        size = QString::number(static_cast<int64_t>(std::round(double(bytes) / 1000.0))) + QStringLiteral(" KB");
    else
        size = QString::asprintf("%.1f MB", double(bytes) / 1'000'000.0);
    return QStringLiteral("Pasted text \u00B7 ") + size;
}

} // namespace OxbaneStudio
