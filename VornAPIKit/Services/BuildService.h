#pragma once

#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Models/AppRecords.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>

#include <map>
#include <memory>
#include <mutex>
#include <optional>

class QDebug;

namespace VornAPIKit {

class HTTPTransport;

// The build system's jobs, and the newest deploy job of each of its two targets. No backend hands
// it out: a host that holds the operator credentials makes one itself.
class BuildService {
public:
    static inline const QString backendApp = QStringLiteral("vorn-next");
    static inline const QString webApp = QStringLiteral("vorn-next-web");

    virtual ~BuildService() = default;

    virtual QCoro::Task<QList<BuildJob>> jobs() = 0;

    // The newest jobs of "vorn-next" and "vorn-next-web" for one repository and base branch; a
    // failure to read the jobs is passed on unchanged.
    QCoro::Task<DeployPair> deployPair(QString repoURL, QString base, std::optional<QDateTime> notBefore);
};

// Refuses every operation with status 404.
class UnavailableBuildService final : public BuildService {
public:
    QCoro::Task<QList<BuildJob>> jobs() override;
};

// The operator's credentials: where the build API is and the key it takes as a bearer. The key is
// a secret: printing a BuildOperator shows the address only.
struct BuildOperator {
    static inline const QString apiEnvironmentKey = QStringLiteral("VORN_BUILD_API");
    static inline const QString keyEnvironmentKey = QStringLiteral("VORN_BUILD_OPERATOR_KEY");

    QUrl apiBaseURL;
    QString operatorKey;

    // Both values trimmed and present, the address a URL with a host that the key may travel to
    // (https, or http on loopback); otherwise none, and no live build service.
    static std::optional<BuildOperator> resolve(const std::map<QString, QString> &environment);
    static std::optional<BuildOperator> resolveForProcess();

    // "BuildOperator(<address>, key hidden)".
    QString description() const;

    bool operator==(const BuildOperator &) const = default;
};

QDebug operator<<(QDebug debug, const BuildOperator &door);
// What test frameworks print: the same, never the key.
void PrintTo(const BuildOperator &door, std::ostream *out);

// Reads the jobs from the build API with the operator key; it bypasses the platform client: no
// user token, no refresh, no retry.
class LiveBuildService final : public BuildService {
public:
    static inline const QString jobsPath = QStringLiteral("/build/jobs");

    LiveBuildService(BuildOperator door, std::shared_ptr<HTTPTransport> transport);

    QCoro::Task<QList<BuildJob>> jobs() override;

    const BuildOperator &door() const { return door_; }

private:
    BuildOperator door_;
    std::shared_ptr<HTTPTransport> transport_;
};

// Jobs held in memory, for hosts without a build API and for tests; it can be told to fail.
class MemoryBuildService final : public BuildService {
public:
    explicit MemoryBuildService(QList<BuildJob> jobs = {});

    QCoro::Task<QList<BuildJob>> jobs() override;
    void set(QList<BuildJob> jobs);
    // Every later jobs() throws the error until it is cleared with none.
    void fail(std::optional<VornError> error);

    // A finished back-end job and a web job still building, for one repository and base branch.
    static QList<BuildJob> seedPair(const QString &repoURL, const QString &base, const QString &sha);

private:
    std::mutex lock_;
    QList<BuildJob> rows_;
    std::optional<VornError> failure_;
};

} // namespace VornAPIKit
