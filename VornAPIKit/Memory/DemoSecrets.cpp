#include "VornAPIKit/Memory/DemoSecrets.h"

#include <QSettings>

namespace VornAPIKit {

DemoSecrets DemoSecrets::fromSettings(const QSettings *settings)
{
    QSettings application;
    const QSettings &source = settings ? *settings : application;
    DemoSecrets secrets;
    secrets.password = source.value(passwordKey, secrets.password).toString();
    secrets.code = source.value(codeKey, secrets.code).toString();
    secrets.enrollmentSecret = source.value(enrollmentSecretKey, secrets.enrollmentSecret).toString();
    return secrets;
}

} // namespace VornAPIKit
