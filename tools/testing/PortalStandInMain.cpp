// oxb_test_portal <record> [--name=<bus name>] [--color-scheme=<value>[@<ms>]] [--silent | --ended | --failed | <uri>...],
// oxb_test_portal <record> --name-only=<bus name>:
// the tests' portal stand-in (PortalStandIn.h) on the session bus for a run of the studio. Each question
// it takes answers with the URIs given (a cancel when none; never, with --silent, as a chooser the
// person has not answered yet; with --ended, as a chooser closed by Escape or its title bar, response 2,
// its window standing on $DISPLAY until then; with --failed, as a portal whose chooser cannot be shown,
// response 2 at once) and is written to <record> as one JSON line (its filters as "name: pattern
// pattern; name: pattern"), as is each Close of a request and each setting read; a line {"ready":true} first, once the portal's name is had. With
// --color-scheme it serves the desktop's colour scheme too, <ms> after each read. With --name it also
// owns that name (a backend's, as the chooser's backend that the portal's configuration names); with
// --name-only it owns that name alone and serves nothing, as a service of the desktop's that draws
// nothing (the permission store).
#include "tools/testing/PortalStandIn.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: oxb_test_portal <record> <uri>...\n");
        return 2;
    }
    QFile record(arguments[1]);
    if (!record.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    const auto write = [&record](const QJsonObject& line) {
        record.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
        record.flush();
    };
    QStringList rest = arguments.mid(2);
    const QString nameOption = QStringLiteral("--name="), onlyOption = QStringLiteral("--name-only=");
    if (rest.value(0).startsWith(onlyOption)) {
        if (!QDBusConnection::sessionBus().registerService(rest.value(0).mid(onlyOption.size()))) {
            std::fprintf(stderr, "oxb_test_portal: the name could not be had\n");
            return 1;
        }
        write({{"ready", true}});
        return application.exec();
    }
    const QString alsoOwned = rest.value(0).startsWith(nameOption) ? rest.takeFirst().mid(nameOption.size()) : QString();
    OxbTesting::PortalStandIn portal;
    using Kind = OxbTesting::PortalStandIn::Answer::Kind;
    const QString schemeOption = QStringLiteral("--color-scheme=");
    if (rest.value(0).startsWith(schemeOption)) {
        const QStringList value = rest.takeFirst().mid(schemeOption.size()).split(u'@');
        portal.colorScheme = value.value(0).toUInt();
        portal.schemeAfterMs = value.value(1).toInt();
        portal.onRead = [&](const QString& group, const QString& key) { write({{"read", group + u' ' + key}}); };
    }
    const bool silent = rest.value(0) == QLatin1String("--silent"), ended = rest.value(0) == QLatin1String("--ended"),
               failed = rest.value(0) == QLatin1String("--failed");
    const QStringList uris = silent || ended || failed ? QStringList{} : rest;
    const Kind kind = silent   ? Kind::silent
                      : ended  ? Kind::ended
                      : failed ? Kind::failed
                      : uris.isEmpty() ? Kind::cancel
                                       : Kind::pick;
    portal.showsChooser = true;
    for (int i = 0; i < 16; ++i)
        portal.answers.push_back({kind, uris, 300});
    portal.onClosed = [&](const QString& request) { write({{"closed", request}}); };
    portal.onAsked = [&](const OxbTesting::PortalStandIn::Asked& asked) {
        QJsonObject options;
        for (auto it = asked.options.begin(); it != asked.options.end(); ++it) {
            const QVariant& value = it.value();
            if (it.key() == QLatin1String("filters") && value.canConvert<QDBusArgument>())
                options.insert(it.key(), OxbTesting::filtersOf(value.value<QDBusArgument>()));
            else if (value.userType() == QMetaType::QByteArray)
                options.insert(it.key(), QString::fromUtf8(value.toByteArray()).remove(QChar(0)));
            else if (value.canConvert<QString>())
                options.insert(it.key(), value.toString());
            else
                options.insert(it.key(), QStringLiteral("(structured)"));
        }
        write({{"method", asked.method}, {"title", asked.title}, {"parent_window", asked.parentWindow},
               {"options", options}});
    };
    // The backend's name first: whoever sees the portal's name sees the backend's.
    if (!alsoOwned.isEmpty() && !QDBusConnection::sessionBus().registerService(alsoOwned)) {
        std::fprintf(stderr, "oxb_test_portal: the backend's name could not be had\n");
        return 1;
    }
    if (!portal.serve(QDBusConnection::sessionBus())) {
        std::fprintf(stderr, "oxb_test_portal: the portal's name could not be had\n");
        return 1;
    }
    write({{"ready", true}});
    return application.exec();
}
