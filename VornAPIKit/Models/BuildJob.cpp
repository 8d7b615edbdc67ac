/*
 * Decodes build jobs and reads meaning out of their raw texts: a phase from the status word, a
 * repository group and app from the concurrency group, a time from a timestamp. A deploy pair is
 * then chosen from a job list by matching group and app, and its progress, failure and completion
 * are worked out from the phases of the jobs it holds. The raw texts stay in the record, so an
 * unfamiliar status survives a round trip even though its phase is unknown.
 */
#include "VornAPIKit/Models/AppRecords.h"

#include "VornAPIKit/Models/WireRecord.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace VornAPIKit {

// Searches word() backwards, so each status text is spelled in one place. The match is exact:
// "Done" or an empty status gives unknown. A new phase has to join this list as well as the switch
// in word().
BuildJob::Phase BuildJob::phase() const
{
    for (const Phase phase : {Phase::pending, Phase::building, Phase::done, Phase::failed, Phase::cancelled})
        if (status == word(phase))
            return phase;
    return Phase::unknown;
}

QString BuildJob::word(Phase phase)
{
    switch (phase) {
    case Phase::pending:
        return QStringLiteral("pending");
    case Phase::building:
        return QStringLiteral("building");
    case Phase::done:
        return QStringLiteral("done");
    case Phase::failed:
        return QStringLiteral("failed");
    case Phase::cancelled:
        return QStringLiteral("cancelled");
    case Phase::unknown:
        break;
    }
    return QStringLiteral("unknown");
}

// A coarse estimate from the phase alone. Failed, cancelled and unknown jobs have no progress,
// which DeployPair::progress() passes on for the whole pair.
std::optional<double> BuildJob::progress() const
{
    switch (phase()) {
    case Phase::pending:
        return 0.0;
    case Phase::building:
        return 0.5;
    case Phase::done:
        return 1.0;
    default:
        return std::nullopt;
    }
}

bool BuildJob::isTerminal() const
{
    const Phase current = phase();
    return current == Phase::done || current == Phase::failed || current == Phase::cancelled;
}

// The split is at the last colon: the repository URL in front of it holds colons of its own.
std::optional<QString> BuildJob::groupPrefix() const
{
    if (!concurrencyGroup)
        return std::nullopt;
    const qsizetype colon = concurrencyGroup->lastIndexOf(u':');
    if (colon < 0)
        return std::nullopt;
    return concurrencyGroup->left(colon);
}

// The other half of groupPrefix(): "repo:main:web" gives the prefix "repo:main" and the app "web".
// A group that ends in its colon has a prefix but no app.
std::optional<QString> BuildJob::app() const
{
    if (!concurrencyGroup)
        return std::nullopt;
    const qsizetype colon = concurrencyGroup->lastIndexOf(u':');
    if (colon < 0 || colon == concurrencyGroup->size() - 1)
        return std::nullopt;
    return concurrencyGroup->mid(colon + 1);
}

// Turns a timestamp into UTC, or none when the shape or a value is wrong. The pattern checks only
// digits and separators, so month 13 or hour 25 gets through it and is stopped by the validity
// test below.
std::optional<QDateTime> BuildJob::date(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    // Built once and only read afterwards, so every thread may match with it at once.
    static const QRegularExpression internetDateTime(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})(?:\.(\d+))?(?:(Z)|([+-])(\d{2}):(\d{2}))$)"));
    const QRegularExpressionMatch match = internetDateTime.match(*text);
    if (!match.hasMatch())
        return std::nullopt;
    auto number = [&](int group) { return match.capturedView(group).toInt(); };
    const QDate day(number(1), number(2), number(3));
    int milliseconds = 0;
    // Pads and cuts the fraction to three digits: ".5" becomes "500", 500 ms, and ".123987"
    // becomes 123 ms, cut rather than rounded.
    if (match.hasCaptured(7))
        milliseconds = (match.captured(7) + QStringLiteral("00")).left(3).toInt();
    const QTime time(number(4), number(5), number(6), milliseconds);
    if (!day.isValid() || !time.isValid())
        return std::nullopt;
    int offsetSeconds = 0;
    // Group 8 is the Z, which leaves the offset at zero. Otherwise "-02:30" gives (2 * 60 + 30) *
    // 60 * -1 = -9000 seconds, so toUTC() moves the time two and a half hours later.
    if (!match.hasCaptured(8)) {
        if (number(10) > 23 || number(11) > 59)
            return std::nullopt;
        offsetSeconds = (number(10) * 60 + number(11)) * 60 * (match.capturedView(9) == u"-" ? -1 : 1);
    }
    return QDateTime(day, time, QTimeZone(offsetSeconds)).toUTC();
}

BuildJob BuildJob::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // The values fill the fields by position, so this order must follow the declaration of the
    // fields. A missing status becomes empty text, which phase() reads as unknown.
    return {r.text("id"),
            r.text("status", {}),
            r.optionalText("kind"),
            r.optionalText("worker_id"),
            r.optionalText("concurrency_group"),
            r.optionalText("owner_ref"),
            r.optionalText("image"),
            r.optionalText("error"),
            r.text("created_at", {}),
            r.optionalText("started_at"),
            r.optionalText("finished_at")};
}

nlohmann::ordered_json BuildJob::toWire() const
{
    return WireWriter()
        .text("id", id)
        .text("status", status)
        .text("kind", kind)
        .text("worker_id", workerId)
        .text("concurrency_group", concurrencyGroup)
        .text("owner_ref", ownerRef)
        .text("image", image)
        .text("error", error)
        .text("created_at", createdAt)
        .text("started_at", startedAt)
        .text("finished_at", finishedAt)
        .done();
}

BuildJobsEnvelope BuildJobsEnvelope::decode(const JSONDecoder &decoder)
{
    return {WireReader(decoder).list<BuildJob>("jobs")};
}

// Backend comes before web, and failure() depends on that order when both jobs have failed.
QList<BuildJob> DeployPair::jobs() const
{
    QList<BuildJob> present;
    if (backend)
        present.append(*backend);
    if (web)
        present.append(*web);
    return present;
}

// The mean over the jobs present: building with done gives (0.5 + 1.0) / 2 = 0.75, and a lone
// building job gives 0.5. The empty check also keeps the division below from dividing by zero.
std::optional<double> DeployPair::progress() const
{
    const QList<BuildJob> present = jobs();
    if (present.isEmpty())
        return std::nullopt;
    double sum = 0;
    for (const BuildJob &job : present) {
        const std::optional<double> part = job.progress();
        if (!part)
            return std::nullopt;
        sum += *part;
    }
    return sum / double(present.size());
}

std::optional<BuildJob> DeployPair::failure() const
{
    for (const BuildJob &job : jobs())
        if (job.phase() == BuildJob::Phase::failed || job.phase() == BuildJob::Phase::cancelled)
            return job;
    return std::nullopt;
}

bool DeployPair::isDone() const
{
    const QList<BuildJob> present = jobs();
    // The empty test is needed because all_of is true for an empty list, which would make a pair
    // without jobs count as done.
    return !present.isEmpty()
        && std::all_of(present.begin(), present.end(), [](const BuildJob &job) { return job.phase() == BuildJob::Phase::done; });
}

namespace {

// The newest job of one target in one group: by creation time (none counts as the distant past),
// then by id; of two equal jobs the earlier in the list stays.
std::optional<BuildJob> newestDeployJob(const QList<BuildJob> &from, const QString &group, const QString &target,
                                        const std::optional<QDateTime> &notBefore)
{
    std::optional<BuildJob> chosen;
    std::optional<QDateTime> chosenTime;
    for (const BuildJob &job : from) {
        if (job.groupPrefix() != group || job.app() != target)
            continue;
        // A job without a creation time passes the notBefore test, since there is nothing to
        // compare. It can still be chosen, but gives way to a job with a time.
        const std::optional<QDateTime> created = job.created();
        if (notBefore && created && *created < *notBefore)
            continue;
        // Two absent times compare equal, so the id also decides between undated jobs. Ids compare
        // as text: "9" is greater than "10".
        const bool greater = !chosen
            || (created && (!chosenTime || *created > *chosenTime))
            || (created == chosenTime && job.id > chosen->id);
        if (greater) {
            chosen = job;
            chosenTime = created;
        }
    }
    return chosen;
}

} // namespace

DeployPair DeployPair::pick(const QList<BuildJob> &from, const QString &repoURL, const QString &base, const Apps &apps,
                            const std::optional<QDateTime> &notBefore)
{
    // Built in the form groupPrefix() returns. With base "main" and the web app named "site", the
    // job's concurrency group must be the repository URL followed by ":main:site".
    const QString group = repoURL + u':' + base;
    return {newestDeployJob(from, group, apps.backend, notBefore), newestDeployJob(from, group, apps.web, notBefore)};
}

} // namespace VornAPIKit
