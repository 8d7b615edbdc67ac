/*
 * Puts two stores behind one interface: one passes each call to the Secret Service, the other
 * keeps a map under a mutex. The optionals read in opposite ways: from read() a value is the
 * stored text, while from write() and remove() a value is the refusal and nothing means success.
 */
#include "OxbaneStudio/Model/Zorlo/ZorloKeychain.h"

#include "VornAPIKit/Core/SecretServiceItem.h"

#include <QStringDecoder>

using namespace VornAPIKit;

namespace OxbaneStudio {

namespace {

// Turns a refusal into the sentence callers get. One with an empty message still yields text:
// status 5 becomes "error 5", so a refusal never looks like a success.
std::optional<QString> refusalText(const std::optional<SecretServiceItem::Refusal> &refusal)
{
    if (!refusal)
        return std::nullopt;
    return refusal->message.isEmpty() ? QStringLiteral("error %1").arg(refusal->status) : refusal->message;
}

} // namespace

std::optional<QString> SecretServiceKeychain::read(const QString &service, const QString &account)
{
    const std::optional<QByteArray> data = SecretServiceItem::read(service, account);
    if (!data)
        return std::nullopt;
    // Stateless makes a sequence cut off at the end of the bytes count as an error, where a
    // stateful decoder would hold it back for a next call.
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The call returns a lazy proxy, and the assignment to QString is what decodes. hasError()
    // therefore has to come after it.
    QString text = decode(*data);
    if (decode.hasError())
        return std::nullopt;
    return text;
}

std::optional<QString> SecretServiceKeychain::write(const QString &service, const QString &account, const QString &text)
{
    return refusalText(SecretServiceItem::write(service, account, text.toUtf8()));
}

std::optional<QString> SecretServiceKeychain::remove(const QString &service, const QString &account)
{
    return refusalText(SecretServiceItem::remove(service, account));
}

std::optional<QString> MemoryKeychain::read(const QString &service, const QString &account)
{
    std::lock_guard guard(lock_);
    const auto found = items_.find(key(service, account));
    return found == items_.end() ? std::nullopt : std::optional<QString>(found->second);
}

std::optional<QString> MemoryKeychain::write(const QString &service, const QString &account, const QString &text)
{
    std::lock_guard guard(lock_);
    items_[key(service, account)] = text;
    return std::nullopt;
}

// Removing an item that isn't there also succeeds.
std::optional<QString> MemoryKeychain::remove(const QString &service, const QString &account)
{
    std::lock_guard guard(lock_);
    items_.erase(key(service, account));
    return std::nullopt;
}

} // namespace OxbaneStudio
