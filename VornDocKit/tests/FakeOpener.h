#pragma once
// Documents hand web addresses to the desktop's opener (xdg-open); tests put this one first on
// PATH to see, from outside the process, which addresses reach it.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A stand-in for the desktop's opener, first on PATH, that writes down every address it is handed.
class FakeOpener {
public:
    FakeOpener()
    {
        log_ = dir_.filePath(QStringLiteral("opened.txt"));
        QFile script(dir_.filePath(QStringLiteral("xdg-open")));
        script.open(QIODevice::WriteOnly);
        script.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + log_.toUtf8() + "'\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        path_ = qgetenv("PATH");
        qputenv("PATH", dir_.path().toUtf8() + ':' + path_);
        // A browser named in the environment would be asked before the opener.
        for (const char* name : {"BROWSER", "DEFAULT_BROWSER"}) {
            saved_.append({name, qgetenv(name)});
            qunsetenv(name);
        }
    }
    ~FakeOpener()
    {
        qputenv("PATH", path_);
        for (const auto& [name, value] : saved_)
            if (!value.isEmpty()) qputenv(name, value);
    }
    QStringList opened() const
    {
        QFile file(log_);
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir dir_;
    QString log_;
    QByteArray path_;
    QList<QPair<const char*, QByteArray>> saved_;
};
