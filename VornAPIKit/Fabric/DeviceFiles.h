#pragma once

#include "VornAPIKit/Models/DeviceListing.h"
#include "VornAPIKit/Models/DeviceRecords.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <memory>
#include <vector>

namespace VornAPIKit {

class DeviceShell;
class DevicesService;

// Browses one machine's files: its home directory, one directory at a time, and the start of a file.
class DeviceFileSource {
public:
    virtual ~DeviceFileSource() = default;

    virtual QCoro::Task<QString> home() const = 0;
    virtual QCoro::Task<DeviceListing> list(QString path) const = 0;
    // At most `limit` bytes from the start of the file.
    virtual QCoro::Task<QByteArray> read(QString path, int limit) const = 0;
};

// A registered device's files through the platform: the file calls of a devices service.
class RPCFileSource final : public DeviceFileSource {
public:
    RPCFileSource(std::shared_ptr<DevicesService> devices, QString deviceId, QString root)
        : devices(std::move(devices)), deviceId(std::move(deviceId)), root(std::move(root))
    {
    }

    // The root it was given; nothing is asked.
    QCoro::Task<QString> home() const override;
    QCoro::Task<DeviceListing> list(QString path) const override;
    QCoro::Task<QByteArray> read(QString path, int limit) const override;

    std::shared_ptr<DevicesService> devices;
    QString deviceId;
    QString root;
};

// Any machine a shell reaches: find and stat list a directory (GNU or BSD stat by the flavour),
// head reads a file. What comes back has passed the shell's output handling, so a read is a text
// preview, not a faithful copy of binary content.
class ShellFileSource final : public DeviceFileSource {
public:
    ShellFileSource(std::shared_ptr<const DeviceShell> shell, Device::Flavor flavor) : shell(std::move(shell)), flavor(flavor) {}

    QCoro::Task<QString> home() const override;
    // A listing whose find also met unreadable entries still lists the rest.
    QCoro::Task<DeviceListing> list(QString path) const override;
    // A limit below 1 reads one byte.
    QCoro::Task<QByteArray> read(QString path, int limit) const override;

    // One tab-separated line per entry, hidden ones included: type, size, modification time, "./" and name.
    static QString listScript(const QString &path, Device::Flavor flavor);
    // The entries of a listing in line order; lines of fewer than four fields (a merged error
    // message, the pieces of a name cut at a line feed) give none.
    static std::vector<DeviceFileEntry> parseListing(const QString &output, const QString &parent);

    std::shared_ptr<const DeviceShell> shell;
    Device::Flavor flavor;
};

} // namespace VornAPIKit
