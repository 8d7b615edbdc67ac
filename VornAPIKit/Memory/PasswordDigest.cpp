/*
 * Turns a password into a self-describing text and later checks a password against such a text.
 * Both directions run the same key derivation over the UTF-8 password; checking takes the salt and
 * round count from the stored text, so digests made with different counts stay verifiable.
 */
#include "VornAPIKit/Memory/PasswordDigest.h"

#include "VornAPIKit/Core/VornError.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace VornAPIKit {

namespace {

QByteArray derived(const QString &password, const QByteArray &salt, int rounds)
{
    const QByteArray secret = password.toUtf8();
    QByteArray digest(32, Qt::Uninitialized);
    // OpenSSL returns 1 on success; anything else throws, so the uninitialised bytes never leave
    // as a digest.
    if (PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()), reinterpret_cast<const unsigned char *>(salt.constData()),
                          int(salt.size()), rounds, EVP_sha256(), int(digest.size()),
                          reinterpret_cast<unsigned char *>(digest.data()))
        != 1)
        throw VornError::transport(QStringLiteral("the password could not be protected"));
    return digest;
}

} // namespace

QString PasswordDigest::make(const QString &password, int rounds)
{
    QByteArray salt(16, Qt::Uninitialized);
    // The generator fills whole 32-bit words, so the salt length must stay a multiple of four; 16
    // bytes make four words.
    QRandomGenerator::system()->generate(reinterpret_cast<quint32 *>(salt.data()),
                                         reinterpret_cast<quint32 *>(salt.data() + salt.size()));
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(rounds)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(derived(password, salt, rounds).toBase64()));
}

bool PasswordDigest::verifies(const QString &password, const QString &digest)
{
    const QStringList parts = digest.split(u'$');
    // Base64 has no "$", so a text from make splits into exactly four parts.
    if (parts.size() != 4 || parts[0] != QLatin1String("pbkdf2-sha256"))
        return false;
    bool number = false;
    const int rounds = parts[1].toInt(&number);
    if (!number || rounds < 1)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray wanted = QByteArray::fromBase64(parts[3].toLatin1());
    if (salt.isEmpty() || wanted.size() != 32)
        return false;
    const QByteArray given = derived(password, salt, rounds);
    return CRYPTO_memcmp(given.constData(), wanted.constData(), size_t(wanted.size())) == 0;
}

} // namespace VornAPIKit
