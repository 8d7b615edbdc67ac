#pragma once
// What the session tests share: the published values of a session in the order they were
// announced, and the sequence one scripted sign-in story publishes over any backend.

#include "VornAPIKit/Session/VornSession.h"

#include <QObject>
#include <QStringList>

namespace VornAPIKit::Test {

inline void recordPublications(VornSession &session, QStringList &log)
{
    QObject::connect(&session, &VornSession::workspacesChanged, [&log] { log << "workspaces"; });
    QObject::connect(&session, &VornSession::lastErrorChanged, [&log] { log << "lastError"; });
    QObject::connect(&session, &VornSession::credentialWarningChanged, [&log] { log << "credentialWarning"; });
    QObject::connect(&session, &VornSession::stateChanged, [&log] { log << "state"; });
    QObject::connect(&session, &VornSession::isBusyChanged,
                     [&session, &log] { log << (session.isBusy() ? "busy" : "idle"); });
}

// Restore without tokens, a wrong password, a sign-in whose save fails, a switch, a switch to a
// workspace that does not exist, and a sign-out.
inline const QStringList signInSwitchAndSignOut{
    "state",                                                                 // restore
    "busy", "lastError", "idle",                                             // wrong password
    "busy", "workspaces", "lastError", "credentialWarning", "state", "idle", // sign-in
    "busy", "workspaces", "lastError", "credentialWarning", "state", "idle", // switch
    "busy", "lastError", "idle",                                             // unknown workspace
    "workspaces", "lastError", "credentialWarning", "state"};               // sign-out

} // namespace VornAPIKit::Test
