#pragma once
// Values kept in the user's settings, through the application's settings store (see
// Platform/Settings/SettingsStore.h). A change made anywhere in the program tells every listener, so a
// view bound to a key follows it.
#include <QObject>
#include <QString>
#include <QVariant>

namespace Platform::ViewKit {

class SettingValue : public QObject {
    Q_OBJECT
public:
    static QVariant read(const QString& key, const QVariant& fallback = {});
    static void write(const QString& key, const QVariant& value);
    static void remove(const QString& key);
    // The one object that announces changed keys.
    static SettingValue& notifier();

signals:
    void changed(const QString& key);

private:
    SettingValue() = default;
};

}  // namespace Platform::ViewKit
