/*
 * Reads build jobs and picks a deploy pair out of them, with the build API, a list in memory or a
 * plain refusal behind the same virtual jobs(). For the live source, BuildOperator::resolve first
 * turns environment values into an address and a key, or into nothing, and LiveBuildService then
 * sends that key with its request. The memory source guards its rows and its planned failure with
 * one mutex, so they can be changed while others read.
 */
#include "VornAPIKit/Services/BuildService.h"

#include "VornAPIKit/Config/VornEnvironment.h"
#include "VornAPIKit/Core/HTTPTransport.h"
#include "VornAPIKit/Core/JSONDecoder.h"
#include "VornAPIKit/Core/VornHTTPClient.h"
#include "VornAPIKit/Services/Refusals.h"

#include <QDebug>
#include <QProcessEnvironment>

#include <ostream>

namespace VornAPIKit {

QCoro::Task<DeployPair> BuildService::deployPair(QString repoURL, QString base, std::optional<QDateTime> notBefore)
{
    // `this` is read only here, before the first suspension.
    QCoro::Task<QList<BuildJob>> reading = jobs();
    // If the read failed, the await rethrows here and no pair is picked.
    const QList<BuildJob> rows = co_await std::move(reading);
    co_return DeployPair::pick(rows, repoURL, base, {backendApp, webApp}, notBefore);
}

QCoro::Task<QList<BuildJob>> UnavailableBuildService::jobs()
{
    return refuse<QList<BuildJob>>(notFound());
}

std::optional<BuildOperator> BuildOperator::resolve(const std::map<QString, QString> &environment)
{
    const auto api = environment.find(apiEnvironmentKey);
    if (api == environment.end())
        return std::nullopt;
    // Trimming comes before the empty test, so a value of only spaces counts as missing, just like
    // an absent variable.
    const QString address = api->second.trimmed();
    if (address.isEmpty())
        return std::nullopt;
    // The key goes out as a bearer on every request: only to https, or to http on this computer.
    const std::optional<QUrl> base = VornEnvironment::secureBase(address);
    if (!base)
        return std::nullopt;
    const auto key = environment.find(keyEnvironmentKey);
    if (key == environment.end())
        return std::nullopt;
    const QString operatorKey = key->second.trimmed();
    if (operatorKey.isEmpty())
        return std::nullopt;
    // Holds the URL that secureBase returned, not the raw text, and the trimmed key.
    return BuildOperator{*base, operatorKey};
}

std::optional<BuildOperator> BuildOperator::resolveForProcess()
{
    const QProcessEnvironment process = QProcessEnvironment::systemEnvironment();
    std::map<QString, QString> environment;
    // Copies just the two variables that resolve() looks up. Unset ones are left out, so they
    // reach it as absent rather than empty.
    for (const QString &name : {apiEnvironmentKey, keyEnvironmentKey})
        if (process.contains(name))
            environment.emplace(name, process.value(name));
    return resolve(environment);
}

QString BuildOperator::description() const
{
    // Names the key without reading it. toDisplayString() also drops any password contained in the
    // URL.
    return QStringLiteral("BuildOperator(") + apiBaseURL.toDisplayString() + QStringLiteral(", key hidden)");
}

QDebug operator<<(QDebug debug, const BuildOperator &door)
{
    // Puts the caller's stream settings back on return, so noquote() affects this one value only.
    QDebugStateSaver saver(debug);
    debug.noquote() << door.description();
    return debug;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// BuildOperator.
void PrintTo(const BuildOperator &door, std::ostream *out)
{
    *out << door.description().toStdString();
}

LiveBuildService::LiveBuildService(BuildOperator door, std::shared_ptr<HTTPTransport> transport)
    : door_(std::move(door)), transport_(std::move(transport))
{
}

QCoro::Task<QList<BuildJob>> LiveBuildService::jobs()
{
    // Everything the exchange needs is copied before the first suspension.
    const std::shared_ptr<HTTPTransport> transport = transport_;
    HTTPRequest request;
    request.method = QStringLiteral("GET");
    request.url = VornEnvironment{door_.apiBaseURL, {}}.url(jobsPath);
    request.headers = {{QStringLiteral("Accept"), QStringLiteral("application/json")},
                       {QStringLiteral("Authorization"), QStringLiteral("Bearer ") + door_.operatorKey}};

    HTTPResponse response;
    try {
        // The local shared_ptr keeps the transport alive while this waits, even if the service is
        // destroyed meanwhile.
        response = co_await transport->perform(std::move(request));
    } catch (...) {
        // Whatever the transport throws leaves here as a VornError, so callers have one error type
        // to handle for a failed exchange.
        throw VornError::from(std::current_exception());
    }
    // Runs before decoding, so a response it rejects is never parsed as a job list, and outside
    // both try blocks, so its error passes unchanged.
    VornHTTPClient::check(response);
    try {
        co_return JSONDecoder::decode<BuildJobsEnvelope>(response.body).jobs;
    } catch (const DecodingError &error) {
        throw VornError::decoding(VornHTTPClient::describe(error));
    }
}

MemoryBuildService::MemoryBuildService(QList<BuildJob> jobs) : rows_(std::move(jobs)) {}

QCoro::Task<QList<BuildJob>> MemoryBuildService::jobs()
{
    // Rows are copied out under the lock, and the inner scope releases it before the task
    // completes.
    QList<BuildJob> rows;
    {
        const std::lock_guard<std::mutex> guard(lock_);
        // A set failure wins over the rows. A copy is thrown, so failure_ stays set for the next
        // call.
        if (failure_)
            throw *failure_;
        rows = rows_;
    }
    co_return rows;
}

void MemoryBuildService::set(QList<BuildJob> jobs)
{
    // Replaces the whole list and leaves a planned failure in place; only fail() with nullopt
    // clears that.
    const std::lock_guard<std::mutex> guard(lock_);
    rows_ = std::move(jobs);
}

void MemoryBuildService::fail(std::optional<VornError> error)
{
    const std::lock_guard<std::mutex> guard(lock_);
    failure_ = std::move(error);
}

QList<BuildJob> MemoryBuildService::seedPair(const QString &repoURL, const QString &base, const QString &)
{
    const QString worker = QStringLiteral("worker-7f3c2a");
    const QString owner = QStringLiteral("oxbane/vorn-next");
    // Shared start of both group names: repoURL "r" and base "main" give "r:main:vorn-next-web"
    // for the web job and "r:main:vorn-next" for the back-end job.
    const QString group = repoURL + u':' + base + u':';
    return {
        {QStringLiteral("544ae826-e58a-492d-8194-7a8f443f1629"), QStringLiteral("building"), QStringLiteral("repo-deploy"),
         worker, group + webApp, owner, std::nullopt, std::nullopt, QStringLiteral("2026-09-15T22:05:37.382418Z"),
         QStringLiteral("2026-09-15T22:18:07.958501Z"), std::nullopt},
        {QStringLiteral("67913a12-1a40-44f2-a756-25443e6b4353"), QStringLiteral("done"), QStringLiteral("repo-deploy"),
         worker, group + backendApp, owner, std::nullopt, std::nullopt, QStringLiteral("2026-09-15T22:05:37.341999Z"),
         QStringLiteral("2026-09-15T22:05:37.956495Z"), QStringLiteral("2026-09-15T22:18:04.632378Z")},
    };
}

} // namespace VornAPIKit
