#pragma once
// Values kept in the user's settings (QSettings under the application's name). Writing through
// `SettingValue::write` tells every listener in the process, so a view bound to a key follows a change
// made anywhere else in the program.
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
