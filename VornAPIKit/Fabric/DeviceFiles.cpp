#include "VornAPIKit/Fabric/DeviceFiles.h"

#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Fabric/DeviceShell.h"
#include "VornAPIKit/Services/DevicesService.h"


#include <cmath>

namespace VornAPIKit {

namespace {

// A signed decimal: an optional sign, then digits only, within 64 bits.
std::optional<int64_t> statSize(const QString &field)
{
    const qsizetype digitsFrom = field.startsWith(u'+') || field.startsWith(u'-') ? 1 : 0;
    if (field.size() == digitsFrom)
        return std::nullopt;
    for (qsizetype i = digitsFrom; i < field.size(); ++i)
        if (field.at(i) < u'0' || field.at(i) > u'9')
            return std::nullopt;
    bool ok = false;
    const qlonglong value = (field.startsWith(u'+') ? field.mid(1) : field).toLongLong(&ok);
    return ok ? std::optional<int64_t>(value) : std::nullopt;
}

// Seconds since 1970 as the whole field: no blank around it, and a time a clock can show.
std::optional<QDateTime> statTime(const QString &field)
{
    if (field.isEmpty() || field.front().isSpace() || field.back().isSpace())
        return std::nullopt;
    bool ok = false;
    const double seconds = field.toDouble(&ok);
    if (!ok || !std::isfinite(seconds) || std::fabs(seconds) > 1.0e14)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(seconds * 1000.0)), Qt::UTC);
}

} // namespace

QCoro::Task<QString> RPCFileSource::home() const { co_return root; }

QCoro::Task<DeviceListing> RPCFileSource::list(QString path) const
{
    auto devices = this->devices;
    co_return co_await devices->listFiles(deviceId, std::move(path));
}

QCoro::Task<QByteArray> RPCFileSource::read(QString path, int limit) const
{
    auto devices = this->devices;
    co_return co_await devices->readFile(deviceId, std::move(path), 0, limit);
}

QCoro::Task<QString> ShellFileSource::home() const
{
    auto shell = this->shell;
    const std::optional<QString> home = co_await shell->home();
    if (!home)
        throw VornError::fabric(shell->host() + QStringLiteral(" did not answer"));
    co_return *home;
}

QString ShellFileSource::listScript(const QString &path, Device::Flavor flavor)
{
    // GNU stat expands the backslash escapes itself; BSD stat takes its tabs as they stand and
    // ends every record with a line feed of its own.
    const QString stat = flavor == Device::Flavor::linux ? QStringLiteral(R"(stat --printf '%F\t%s\t%Y\t%n\n')")
                                                         : QStringLiteral("stat -t %s -f '%HT\t%z\t%m\t%N'");
    return QStringLiteral("cd -- ") + ShellScript::quote(path) + QStringLiteral(" && LC_ALL=C find . -mindepth 1 -maxdepth 1 -exec ") +
           stat + QStringLiteral(" {} +");
}

std::vector<DeviceFileEntry> ShellFileSource::parseListing(const QString &output, const QString &parent)
{
    std::vector<DeviceFileEntry> entries;
    const QString prefix = parent.endsWith(u'/') ? parent : parent + u'/';
    for (const QStringView line : QStringView(output).split(u'\n', Qt::SkipEmptyParts)) {
        const QList<QStringView> fields = line.split(u'\t');
        if (fields.size() < 4)
            continue;
        QString name = line.mid(fields[0].size() + fields[1].size() + fields[2].size() + 3).toString();
        if (name.startsWith(QStringLiteral("./")))
            name.remove(0, 2);
        if (name.isEmpty())
            continue;
        DeviceFileEntry entry;
        entry.isDirectory = fields[0].toString().toLower() == u"directory";
        if (!entry.isDirectory)
            entry.size = statSize(fields[1].toString());
        entry.modified = statTime(fields[2].toString());
        entry.path = prefix + name;
        entry.name = std::move(name);
        entries.push_back(std::move(entry));
    }
    return entries;
}

QCoro::Task<DeviceListing> ShellFileSource::list(QString path) const
{
    auto shell = this->shell;
    const ShellResult result = co_await shell->run(listScript(path, flavor), std::nullopt, ShellScript::defaultTimeout);
    if (result.exitCode != 0 && result.output.isEmpty()) {
        if (!result.transportNotes.isEmpty())
            throw VornError::fabric(result.transportNotes);
        throw VornError::fabric(QStringLiteral("cannot list ") + path + QStringLiteral(" on ") + shell->host());
    }
    co_return DeviceListing{path, parseListing(result.output, path), false};
}

QCoro::Task<QByteArray> ShellFileSource::read(QString path, int limit) const
{
    auto shell = this->shell;
    const QString script =
        QStringLiteral("head -c ") + QString::number(std::max(limit, 1)) + QStringLiteral(" -- ") + ShellScript::quote(path);
    const ShellResult result = co_await shell->run(script, std::nullopt, ShellScript::defaultTimeout);
    if (result.exitCode != 0)
        throw VornError::fabric(QStringLiteral("cannot read ") + path + QStringLiteral(" on ") + shell->host());
    co_return result.output.toUtf8();
}

} // namespace VornAPIKit
