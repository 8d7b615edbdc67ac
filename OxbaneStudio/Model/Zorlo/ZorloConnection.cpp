/*
 * Keeps the two addresses and the workspace key in memory, and the settings store and the keyring
 * in step with them. A setter changes its member first, then hands the value on for storing, and
 * calls bump so that listeners re-apply the connection. Keyring work goes to the shared queue, and
 * its answer returns as a queued call on the application's thread, where takeReadKey or
 * keyringAnswered takes it in. Two members order late answers: keyAwaited_ drops a read that a
 * newer key has overtaken, and keyringAsked_ silences an answer while a later change is still
 * under way.
 */
#include "OxbaneStudio/Model/Zorlo/ZorloConnection.h"

#include "OxbaneStudio/Model/Zorlo/VornChatStore.h"
#include "OxbaneStudio/Model/Zorlo/VornModelCatalog.h"
#include "OxbaneStudio/Model/Zorlo/ZorloForgetMarker.h"
#include "OxbaneStudio/Model/Zorlo/ZorloKeychain.h"
#include "OxbaneStudio/Model/Zorlo/ZorloKeyringQueue.h"

#include "Platform/Process/HandedOver.h"
#include "Platform/Settings/SettingsStore.h"
#include "VornAPIKit/Config/VornEnvironment.h"

#include <QCoreApplication>
#include <QPointer>

using VornAPIKit::VornEnvironment;

namespace OxbaneStudio {

namespace {

// QUrl::host leaves out scheme, port and path; a URL without a host shows whole, so the status
// line never ends in nothing.
QString hostOf(const QUrl &url) { return url.host().isEmpty() ? url.toString() : url.host(); }

} // namespace

ZorloConnection::ZorloConnection(Platform::Settings::SettingsStore &defaults, std::shared_ptr<ZorloKeychain> keychain, QObject *parent,
                                 KeyRead keyRead, ZorloForgetMarker *forget)
    : QObject(parent), defaults_(defaults), keychain_(std::move(keychain)), forget_(forget)
{
    host_ = defaults_.value(hostKey).toString();
    localModelServer_ = defaults_.value(localModelServerKey).toString();
    // No signal is needed here: nothing can be connected to an object still being constructed.
    if (keyRead == KeyRead::now) {
        ReadKey read = readKey(*keychain_, forget_);
        token_ = read.token;
        keyringNote_ = read.note;
        return;
    }
    keyAwaited_ = true;
    // On the keyring's queue, so that a key set meanwhile is written after this read.
    ZorloKeyringQueue::shared().post([self = QPointer<ZorloConnection>(this), keychain = keychain_, forget] {
        ReadKey read = readKey(*keychain, forget);
        // Taken in on the application's thread, which this connection lives on; `self` is looked at there.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            Platform::Process::handedOver([self, read = std::move(read)] {
                if (self)
                    self->takeReadKey(read);
            }),
            Qt::QueuedConnection);
    });
}

// Runs on the caller's thread or the keyring's, so it is static and reaches no member of the
// connection; the result is carried back by value.
ZorloConnection::ReadKey ZorloConnection::readKey(ZorloKeychain &keychain, ZorloForgetMarker *forget)
{
    if (!forget || !forget->pending())
        return {keychain.read(keychainService, keychainAccount), std::nullopt};
    // The key was forgotten: it is not read, whatever the keyring answers now.
    if (const std::optional<QString> refusal = keychain.remove(keychainService, keychainAccount))
        return {std::nullopt, QStringLiteral("The keyring refused to remove the key forgotten before the last quit: ") + *refusal +
                                  QStringLiteral("; it is not used.")};
    // Reached only when the keyring refused nothing. After a refusal the mark stays, so the next
    // start tries the removal again.
    forget->clear();
    return {std::nullopt, QStringLiteral("The key forgotten before the last quit was removed from the keyring.")};
}

void ZorloConnection::takeReadKey(ReadKey read)
{
    // A note already present comes from a setToken made while the read was under way, and it is
    // the newer news.
    if (read.note && !keyringNote_) {
        keyringNote_ = read.note;
        emit keyringChanged();
    }
    // assignToken clears the flag, so a key set meanwhile wins: if the keyring answers A after B
    // was set, token_ stays B.
    if (!keyAwaited_)
        return;
    keyAwaited_ = false;
    if (read.token == token_)
        return;
    assignToken(std::move(read.token));
    bump();
}

ZorloConnection::~ZorloConnection() = default;

// The connection is made on the first call and never deleted, so no static destructor takes it
// away while keyring work is still running.
ZorloConnection &ZorloConnection::shared()
{
    Platform::Settings::SettingsStore &settings = Platform::Settings::SettingsStore::shared();
    // A run of the test harness keeps the key in memory: tests never reach the user's keyring.
    static ZorloConnection *connection = HarnessLaunch::isActive(VornChatStore::processEnvironment())
                                             ? new ZorloConnection(settings, std::make_shared<MemoryKeychain>())
                                             : new ZorloConnection(settings, std::make_shared<SecretServiceKeychain>(),
                                                                   nullptr, KeyRead::aside, ZorloForgetMarker::user());
    return *connection;
}

// The text is stored as typed; apiBaseURL trims and checks it at each use. The revision moves even
// when the text is the same, so setting it again makes listeners re-apply, while hostChanged tells
// of a real change only.
void ZorloConnection::setHost(const QString &host)
{
    const bool changed = host != host_;
    host_ = host;
    defaults_.setValue(hostKey, host);
    if (changed)
        emit hostChanged();
    bump();
}

void ZorloConnection::setLocalModelServer(const QString &address)
{
    const bool changed = address != localModelServer_;
    localModelServer_ = address;
    defaults_.setValue(localModelServerKey, address);
    if (changed)
        emit localModelServerChanged();
    bump();
}

void ZorloConnection::assignToken(std::optional<QString> token)
{
    // Cleared even when the value turns out equal: an explicit choice ends the wait for a key read
    // aside.
    keyAwaited_ = false;
    const bool changed = token != token_;
    token_ = std::move(token);
    if (changed)
        emit tokenChanged();
}

void ZorloConnection::setToken(const QString &text)
{
    const QString key = text.trimmed();
    // Text of spaces only becomes none as well; from here on none means remove and a value means
    // write.
    const std::optional<QString> asked = key.isEmpty() ? std::nullopt : std::optional<QString>(key);
    ++keyringAsked_;
    keyRefused_ = false;
    keyringNote_ = asked ? QString::fromUtf8("Saving the key in the keyring\u2026") : QString::fromUtf8("Removing the key from the keyring\u2026");
    assignToken(asked);
    bump();
    emit keyringChanged();
    int64_t mine = 0;
    {
        // Count and mark go under one lock. If saving a key is change 1 and a Forget is change 2,
        // the landing of 1 finds the count at 2 and leaves the Forget's mark alone.
        std::lock_guard hold(asked_->lock);
        mine = ++asked_->count;
        if (!asked && forget_)
            forget_->mark();
    }
    ZorloKeyringQueue::shared().post([self = QPointer<ZorloConnection>(this), keychain = keychain_, asked, forget = forget_,
                                      counted = asked_, mine] {
        std::optional<QString> refusal =
            asked ? keychain->write(keychainService, keychainAccount, *asked) : keychain->remove(keychainService, keychainAccount);
        // The keyring now holds what the last change asked for: no Forget is left to do. Cleared here,
        // on the keyring's thread, so that a quit that ends before the window hears of it keeps it right.
        if (!refusal && forget) {
            // Held over both the comparison and the clear, so a Forget asked at this moment either
            // raises the count first or queues its mark after the clear.
            std::lock_guard hold(counted->lock);
            if (counted->count == mine)
                forget->clear();
        }
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            Platform::Process::handedOver([self, asked, refusal = std::move(refusal)] {
                if (self)
                    self->keyringAnswered(asked, refusal);
            }),
            Qt::QueuedConnection);
    });
}

void ZorloConnection::keyringAnswered(const std::optional<QString> &asked, const std::optional<QString> &refusal)
{
    // Touched on the application's thread only, so it needs no lock. After two quick changes the
    // first answer brings it from 2 to 1 and says nothing, even if refused; the second brings it
    // to 0 and sets the note.
    --keyringAsked_;
    // A later change is still on its way: its answer is the one that tells.
    if (keyringAsked_ > 0)
        return;
    // A refused key stays in use for the session (its refusal said beside the status line); one that
    // landed leaves the status line as it is.
    keyRefused_ = refusal && asked;
    if (refusal)
        keyringNote_ = asked ? QStringLiteral("The keyring refused the key: ") + *refusal + QStringLiteral("; it is used until the studio quits.")
                             : QStringLiteral("The keyring refused to remove the key: ") + *refusal +
                                   (forget_ ? QStringLiteral("; it is removed at the next start.") : QStringLiteral("."));
    else
        keyringNote_.reset();
    // Sent after a plain success too, since keyringBusy has just turned false.
    emit keyringChanged();
}

void ZorloConnection::bump()
{
    ++revision_;
    emit revisionChanged();
}

QUrl ZorloConnection::apiBaseURL() const
{
    const QString typed = VornModelChoiceCopy::trimmedHorizontally(host_);
    if (!typed.isEmpty()) {
        // StrictMode rejects malformed text instead of repairing it. A bare name parses as a
        // relative path with no host, so it falls through to the default origin too.
        const QUrl url(typed, QUrl::StrictMode);
        if (url.isValid() && !url.host().isEmpty())
            return url;
    }
    return VornEnvironment::production().apiBaseURL;
}

std::optional<QString> ZorloConnection::platformToken() const
{
    // Worked out anew at each call, so a change of host_ withdraws or restores the key without
    // touching token_.
    if (!token_ || token_->isEmpty() || !VornEnvironment::isSecureOrigin(apiBaseURL()))
        return std::nullopt;
    return token_;
}

QString ZorloConnection::summary() const
{
    const QString note = keyringNote_ ? *keyringNote_ + u' ' : QString();
    if (token_ && !token_->isEmpty()) {
        const QUrl base = apiBaseURL();
        // The same test as in platformToken, so the line does not claim a sign-in while the key is
        // being held back.
        if (!VornEnvironment::isSecureOrigin(base))
            return note + QStringLiteral("Not signed in: the key goes only to https addresses (plain http only on this computer), and ") +
                   base.toString() + QStringLiteral(" is not one.");
        return note + QStringLiteral("Signed in to ") + hostOf(base);
    }
    const std::optional<QUrl> server = VornModelChoiceCopy::normalizedBase(localModelServer_);
    if (!server)
        return note + QString::fromUtf8("No token and no model server \u2014 Zorlo answers from the lab source.");
    return note + QString::fromUtf8("No token \u2014 the lab source, or the model server at ") + hostOf(*server);
}

} // namespace OxbaneStudio
