#include "OxbaneStudio/Model/Zorlo/VornChatList.h"

#include "OxbaneStudio/Model/Zorlo/VornChatStreamState.h"
#include "OxbaneStudio/Model/Zorlo/VornModelCatalog.h"

#include <QLocale>

#include <cmath>

namespace OxbaneStudio {

namespace {
const QString billingPath = QStringLiteral("/settings/billing");
}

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
    if (needle.isEmpty())
        return true;
    return vornChatListContains(title, needle) || (firstAsk && vornChatListContains(*firstAsk, needle));
}

bool HarnessLaunch::isActive(const std::map<QString, QString> &environment)
{
    // The platform harness's two variables, and the one our test runner sets for every test.
    for (const char *name : {"XCTestConfigurationFilePath", "XCTestBundlePath", "OXB_TEST_HARNESS"}) {
        if (environment.contains(QString::fromLatin1(name)))
            return true;
    }
    return false;
}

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

QString VornChatPaste::chipName(const QString &text)
{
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
