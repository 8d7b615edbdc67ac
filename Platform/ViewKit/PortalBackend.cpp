/*
 * Works out one bus name in two passes over small key files. The installed backends are gathered
 * first into a name-ordered map, and with none of them the answer is empty before any
 * configuration is read. Then the first readable configuration file decides alone, and the
 * desktops' order is consulted only when there is no such file. Both passes share one parser, and
 * nothing is cached, so each call reads the files again.
 */
#include "Platform/ViewKit/PortalBackend.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <map>
#include <optional>

namespace Platform::ViewKit::PortalBackend {

namespace {

const QString interface = QStringLiteral("org.freedesktop.impl.portal.FileChooser");

// A key file's group as "key" → value, comments and other groups left out; none when it cannot be read.
std::optional<QHash<QString, QString>> groupOf(const QString& path, const QString& group) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QHash<QString, QString> keys;
    bool inGroup = false;
    // A configuration file is a few lines: a bound keeps a stray large file from being read whole.
    while (!file.atEnd() && file.pos() < (1 << 20)) {
        // Trimming also takes off the line ending, so the header comparison below sees the bare
        // text.
        const QString line = QString::fromUtf8(file.readLine(4096)).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            inGroup = line == u'[' + group + u']';
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // Splits at the first "=" only, so "a=b=c" gives "a" → "b=c"; a line with an empty key is
        // dropped, and a repeated key keeps its last value.
        if (inGroup && equals > 0)
            keys.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return keys;
}

QStringList listOf(const QString& value) {
    QStringList items = value.split(u';', Qt::SkipEmptyParts);
    for (QString& item : items)
        item = item.trimmed();
    // SkipEmptyParts ran before the trimming: in "gtk; ;kde" the middle piece only becomes empty
    // afterwards.
    items.removeAll(QString());
    return items;
}

struct Backend {
    QString busName;
    QStringList useIn;
};

// The backends that implement the file chooser, by the name of their file without ".portal", in
// name order.
std::map<QString, Backend> fileChoosers(const QString& folder) {
    std::map<QString, Backend> found;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.portal")}, QDir::Files, QDir::Name)) {
        const auto keys = groupOf(QDir(folder).filePath(name), QStringLiteral("portal"));
        if (!keys || !listOf(keys->value(QStringLiteral("Interfaces"))).contains(interface))
            continue;
        const QString busName = keys->value(QStringLiteral("DBusName"));
        // ".portal" is seven characters: "gtk.portal" is kept as "gtk", the name a configuration
        // lists. Entries without a bus name stay out, so a backend found later always has one to
        // return.
        if (!busName.isEmpty())
            found[name.chopped(7)] = {busName, listOf(keys->value(QStringLiteral("UseIn")))};
    }
    return found;
}

// The first configuration file found: in each folder, the desktops' own, then the general one.
std::optional<QHash<QString, QString>> configuration(const Places& places) {
    // Folder outranks file name: a general file in an earlier folder wins over a desktop's own in
    // a later one. With "GNOME" the names tried are "gnome-portals.conf", then "portals.conf".
    for (const QString& folder : places.configurations) {
        QStringList names;
        for (const QString& desktop : places.desktops)
            names << desktop.toLower() + QStringLiteral("-portals.conf");
        names << QStringLiteral("portals.conf");
        for (const QString& name : names)
            if (const QString path = QDir(folder).filePath(name); QFile::exists(path))
                if (auto keys = groupOf(path, QStringLiteral("preferred")))
                    return keys;
    }
    return std::nullopt;
}

} // namespace

Places Places::ofEnvironment() {
    const auto variable = [](const char* name, const QString& otherwise) {
        const QString value = qEnvironmentVariable(name);
        // A variable set to nothing counts as unset.
        return value.isEmpty() ? otherwise : value;
    };
    const QString home = QDir::homePath();
    Places places;
    places.portals = variable("XDG_DESKTOP_PORTAL_DIR", QStringLiteral("/usr/share/xdg-desktop-portal/portals"));
    // The order of these roots is the precedence the search follows.
    QStringList roots{variable("XDG_CONFIG_HOME", home + QStringLiteral("/.config"))};
    roots << variable("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg")).split(u':', Qt::SkipEmptyParts);
    roots << QStringLiteral("/etc") << variable("XDG_DATA_HOME", home + QStringLiteral("/.local/share"));
    roots << variable("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share")).split(u':', Qt::SkipEmptyParts);
    roots << QStringLiteral("/usr/share");
    for (const QString& root : roots)
        places.configurations << root + QStringLiteral("/xdg-desktop-portal");
    places.desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts);
    return places;
}

QString fileChooser(const Places& places) {
    const std::map<QString, Backend> backends = fileChoosers(places.portals);
    if (backends.empty())
        return {};
    if (const auto preferred = configuration(places)) {
        // The interface's own key replaces "default" entirely; the two lists are never joined.
        const QString key = preferred->contains(interface) ? interface : QStringLiteral("default");
        // Names not installed are passed over: "kde;gtk" with only gtk present gives gtk's bus
        // name.
        for (const QString& name : listOf(preferred->value(key))) {
            if (name == QLatin1String("none"))
                return {};
            // The map is known not to be empty here, so its first element exists.
            if (name == QLatin1String("*"))
                return backends.begin()->second.busName;
            if (const auto backend = backends.find(name); backend != backends.end())
                return backend->second.busName;
        }
        // A configuration that matches nothing installed is final: UseIn is not tried.
        return {};
    }
    // Desktops form the outer loop, so for "ubuntu:GNOME" a backend for ubuntu wins over one for
    // GNOME whatever their names; name order only settles ties within one desktop.
    for (const QString& desktop : places.desktops)
        for (const auto& [name, backend] : backends)
            if (backend.useIn.contains(desktop, Qt::CaseInsensitive))
                return backend.busName;
    return backends.begin()->second.busName;
}

} // namespace Platform::ViewKit::PortalBackend
