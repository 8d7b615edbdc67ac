#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

namespace Platform::Settings {
class SettingsStore;
}

namespace OxbaneStudio {

class ZorloForgetMarker;
class ZorloKeychain;

// How the assistant reaches a model: the platform address and a model server's address (user
// settings) and the workspace key (the keyring). The settings window edits it; the assistant's
// screen re-applies it to the chat store whenever `revision` changes. Main thread only; what it asks
// of the keyring runs on the keyring's queue (ZorloKeyringQueue).
class ZorloConnection : public QObject {
    Q_OBJECT
public:
    static inline const QString hostKey = QStringLiteral("zorlo.apiHost");
    static inline const QString localModelServerKey = QStringLiteral("zorlo.localModelServer");
    static inline const QString keychainService = QStringLiteral("com.oxbane.studio");
    static inline const QString keychainAccount = QStringLiteral("zorlo-api-token");

    // Where the key is read: here, or on the keyring's queue, taken in (tokenChanged, a new
    // revision) when it comes unless a key was set meanwhile. The user's keyring answers over the
    // session bus, and its first answer waits for the keyring to start: no screen waits for that.
    enum class KeyRead { now, aside };

    // Loads the two addresses and the key; writes nothing back. With `forget`, a Forget the keyring
    // had not done when the studio last quit is done first: the key is removed before it is read.
    ZorloConnection(Platform::Settings::SettingsStore &defaults, std::shared_ptr<ZorloKeychain> keychain, QObject *parent = nullptr,
                    KeyRead keyRead = KeyRead::now, ZorloForgetMarker *forget = nullptr);
    ~ZorloConnection() override;

    // The process's one connection, over the application's settings and the user's keyring.
    static ZorloConnection &shared();

    const QString &host() const { return host_; }
    void setHost(const QString &host);
    const QString &localModelServer() const { return localModelServer_; }
    void setLocalModelServer(const QString &address);

    // The newest key: as loaded, or as last set (at once, while the keyring is still at it); none
    // while it is still being read aside.
    const std::optional<QString> &token() const { return token_; }
    // Stores the value only (no keyring, no revision): keys change through setToken.
    void assignToken(std::optional<QString> token);
    // Takes a trimmed key at once, or none for empty text, and hands it to the keyring (kept, or
    // removed) off this thread, after any change asked for before. A key the keyring refuses stays
    // in use until the studio quits (the next start reads what the keyring holds), and
    // `keyringNote` says the refusal. A Forget is marked on the disk first, so that a quit that
    // cannot wait for the keyring does not lose it.
    void setToken(const QString &text);
    // A change is on its way to the keyring.
    bool keyringBusy() const { return keyringAsked_ > 0; }
    // The keyring refused the key in use: it is not kept past the session.
    bool keyRefused() const { return keyRefused_; }
    // What the keyring is doing with the key while a change is on its way, a refusal of the last
    // change, or the removal of a key forgotten before the last quit: said before the status line.
    // None otherwise: a change that landed leaves the status line as it is.
    const std::optional<QString> &keyringNote() const { return keyringNote_; }

    int64_t revision() const { return revision_; }

    // The typed platform address when it has a host, else the platform's default origin.
    QUrl apiBaseURL() const;
    // The key for the platform source: only when `apiBaseURL` is https (http only on loopback),
    // so a typed plain-http address never receives it.
    std::optional<QString> platformToken() const;
    // The settings window's status line.
    QString summary() const;

signals:
    void hostChanged();
    void localModelServerChanged();
    void tokenChanged();
    void revisionChanged();
    // `keyringBusy` or `keyringNote` changed.
    void keyringChanged();

private:
    void bump();
    struct ReadKey {
        std::optional<QString> token;
        std::optional<QString> note; // what became of a Forget left from the last run
    };
    static ReadKey readKey(ZorloKeychain &keychain, ZorloForgetMarker *forget);
    void takeReadKey(ReadKey read);
    void keyringAnswered(const std::optional<QString> &asked, const std::optional<QString> &refusal);

    Platform::Settings::SettingsStore &defaults_;
    std::shared_ptr<ZorloKeychain> keychain_;
    ZorloForgetMarker *forget_ = nullptr;
    // The changes asked of the keyring, counted under a lock the keyring's thread takes too: only the
    // last change's landing clears a Forget's mark, and never before the mark is queued.
    struct Asked {
        std::mutex lock;
        int64_t count = 0;
    };
    std::shared_ptr<Asked> asked_ = std::make_shared<Asked>();
    QString host_;
    QString localModelServer_;
    std::optional<QString> token_;
    std::optional<QString> keyringNote_;
    // Changes handed to the keyring that it has not answered yet.
    int keyringAsked_ = 0;
    bool keyRefused_ = false;
    int64_t revision_ = 0;
    // A key read aside is still to come, and nothing has set one since.
    bool keyAwaited_ = false;
};

} // namespace OxbaneStudio
