#pragma once

#include "VornAPIKit/Core/CredentialStore.h"

#include <QString>

namespace VornAPIKit {

// Keeps the pair in the platform command-line tool's credentials file, so the kit and the tool
// share one sign-in. Only the three token members are touched; everything else the tool keeps in
// the file stays. Every write is atomic and readable by the owner only (the folder it creates is
// the owner's only as well), and a save reports whether the file was really written: the failure
// status is the QFileDevice::FileError of the failed step. A file that cannot be read is moved aside
// ("credentials.json.bad-<time>") before a save replaces it, and the temporary files of saves that
// a dead process left behind are removed on the first load and on every save.
class FileCredentialStore : public CredentialStore {
public:
    explicit FileCredentialStore(QString path);

    const QString &path() const { return path_; }
    // <XDG data home>/vorn/credentials.json ("vorn-dev" for development builds).
    static QString vornspaceCLIDefault();

    std::optional<VornTokens> load() override;
    void save(const VornTokens &tokens) override;
    CredentialSaveResult saveReporting(const VornTokens &tokens) override;
    void clear() override;

private:
    std::optional<VornTokens> loadLocked() const;
    CredentialSaveResult writeLocked(const QByteArray &bytes) const;

    QString path_;
    std::mutex lock_;
    bool swept_ = false; // stale temporary files removed (first load, every save)
};

} // namespace VornAPIKit
