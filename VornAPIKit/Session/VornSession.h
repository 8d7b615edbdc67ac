#pragma once

#include "VornAPIKit/Core/AsyncStream.h"
#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Core/VornHTTPClient.h"
#include "VornAPIKit/Session/SessionState.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QUuid>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace VornAPIKit {

class VornBackend;

// Who is signed in, for an application of the platform client. Lives on the main thread; every
// operation goes through the backend's authentication service, which keeps the tokens; no
// operation throws: failures land in lastError(). Each published value announces every
// assignment through its signal, an equal value included.
class VornSession : public QObject {
    Q_OBJECT
public:
    static inline const QString &sessionExpiredNotification = VornHTTPClient::sessionExpiredNotification;
    // Tokens that expire within this many seconds are refreshed before a restore loads the user.
    static constexpr double refreshWindowSeconds = 120;

    explicit VornSession(std::shared_ptr<VornBackend> backend, QObject *parent = nullptr);
    ~VornSession() override;

    const std::shared_ptr<VornBackend> &backend() const { return backend_; }
    const SessionState &state() const { return state_; }
    const QList<Workspace> &workspaces() const { return workspaces_; }
    const std::optional<VornError> &lastError() const { return lastError_; }
    const std::optional<QString> &credentialWarning() const { return credentialWarning_; }
    bool isBusy() const { return isBusy_; }

    // The profile's team while signed in, and the first listed workspace with that id.
    std::optional<QString> workspaceId() const;
    std::optional<Workspace> workspace() const;

    // A stream of the published states, beginning with the state of the moment it is made.
    AsyncStream<SessionState> states();
    // How many streams are open; a stream whose consumer stopped leaves soon after.
    qsizetype openStreams() const { return qsizetype(observers_.size()); }

    QCoro::Task<> restore();
    QCoro::Task<> signIn(QString email, QString password);
    QCoro::Task<> verifyTOTP(QString code);
    void cancelClaim();
    void cancelMFA();
    QCoro::Task<> register_(QString email, QString password, QString username, QString displayName);
    QCoro::Task<> completeExternalSignIn();
    QCoro::Task<> signOut();
    void signOutNow();
    QCoro::Task<> switchWorkspace(QString id);
    // Creates a workspace with the backend's workspace service and switches to it. The new
    // workspace's detail once created and switched to (whatever the reload gave), else none.
    QCoro::Task<std::optional<WorkspaceDetail>> createWorkspace(QString name, std::optional<QString> color);
    QCoro::Task<> reload();
    QCoro::Task<> reloadProfile();
    QCoro::Task<> reloadWorkspaces();
    // Runs at once: nothing in it waits.
    void expire();

    // The clock the restore's expiry test reads; tests set their own.
    void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }

    // What the user reads when the sign-in could not be saved to the keyring.
    static QString credentialWarningText(int32_t status);

signals:
    void stateChanged();
    void workspacesChanged();
    void lastErrorChanged();
    void credentialWarningChanged();
    void isBusyChanged();

private:
    void fail(std::exception_ptr error);
    void setBusy(bool busy);
    QCoro::Task<> load(bool clearOnUnauthorized);
    // Busy while `step` (none: nothing) and then loading the signed-in user run; a failure of the
    // step is the last error and loads nothing.
    QCoro::Task<> stepThenLoad(std::function<QCoro::Task<>()> step);

private:
    void set(SessionState state);
    void setWorkspaces(QList<Workspace> workspaces);
    void setLastError(std::optional<VornError> error);
    void setCredentialWarning(std::optional<QString> warning);
    void noteCredentialSave();

    std::shared_ptr<VornBackend> backend_;
    SessionState state_ = SessionState::restoring();
    QList<Workspace> workspaces_;
    std::optional<VornError> lastError_;
    std::optional<QString> credentialWarning_;
    bool isBusy_ = false;
    std::map<QUuid, AsyncStream<SessionState>::Continuation> observers_;
    std::optional<int> expiryObserver_;
    std::function<QDateTime()> clock_;
};

} // namespace VornAPIKit
