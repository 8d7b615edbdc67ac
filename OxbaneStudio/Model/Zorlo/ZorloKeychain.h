#pragma once

#include <QString>

#include <map>
#include <mutex>
#include <optional>

namespace OxbaneStudio {

// Where the assistant's workspace key is kept between launches. Writes and removals say when the
// store refused them (a sentence), so that a key that was never kept is never shown as kept.
class ZorloKeychain {
public:
    virtual ~ZorloKeychain() = default;
    // The item's text; nothing when there is none or its bytes are not UTF-8.
    virtual std::optional<QString> read(const QString &service, const QString &account) = 0;
    virtual std::optional<QString> write(const QString &service, const QString &account, const QString &text) = 0;
    virtual std::optional<QString> remove(const QString &service, const QString &account) = 0;
};

// The user's keyring (the Secret Service); never a file.
class SecretServiceKeychain : public ZorloKeychain {
public:
    std::optional<QString> read(const QString &service, const QString &account) override;
    std::optional<QString> write(const QString &service, const QString &account, const QString &text) override;
    std::optional<QString> remove(const QString &service, const QString &account) override;
};

// Items in memory only, for tests and for runs that must not touch a keyring.
class MemoryKeychain : public ZorloKeychain {
public:
    std::optional<QString> read(const QString &service, const QString &account) override;
    std::optional<QString> write(const QString &service, const QString &account, const QString &text) override;
    std::optional<QString> remove(const QString &service, const QString &account) override;

private:
    static QString key(const QString &service, const QString &account) { return service + u'|' + account; }
    std::mutex lock_;
    std::map<QString, QString> items_;
};

} // namespace OxbaneStudio
