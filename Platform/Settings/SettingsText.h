#pragma once
// The settings file's text as Qt's INI writer makes it, made in memory: the quit's last write of the
// settings renames it into place without the sync that Qt's own writer ends every write with, which
// on a slow disk takes longer than the quit may.
#include <QByteArray>
#include <QString>
#include <QVariant>

#include <map>
#include <optional>

namespace Platform::Settings {

// The file that holds `values` (keys as QSettings names them, "group/key"), read back by QSettings as
// the values Qt's own writer would leave; none when a value is of a kind this does not write (Qt
// writes those through QDataStream), for the caller to write them through QSettings.
std::optional<QByteArray> settingsText(const std::map<QString, QVariant>& values);

}  // namespace Platform::Settings
