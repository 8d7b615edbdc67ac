/*
 * Gives the root path of the kit's compiled-in resources, after checking on first use that the
 * folder exists.
 */
#include "VornDocKit/VornDocResources.h"

#include <QDir>
#include <QtGlobal>

namespace VornDocKit::VornDocResources {

const QString& bundleRoot() {
    static const QString root = [] {
        const QString path = QStringLiteral(":/") + QLatin1String(bundleName);
        // qFatal ends the process, so callers never receive a path whose folder is absent.
        if (!QDir(path).exists()) qFatal("unable to find bundle named VornDocKit_VornDocKit");
        return path;
    }();
    return root;
}

}  // namespace VornDocKit::VornDocResources
