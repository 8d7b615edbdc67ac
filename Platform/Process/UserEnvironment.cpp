/*
 * Copies the process's environment once into storage that is never freed, and serves it both as a
 * raw block and as Qt's type. Until a copy exists, both forms come from the live environment. A
 * detached start takes its search path and its environment from the same source.
 */
#include "Platform/Process/UserEnvironment.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

#include <string>
#include <vector>

extern char** environ;

namespace Platform::Process {

namespace {

struct Kept {
    std::vector<std::string> entries;
    std::vector<char*> block;
};

// Written once in main before any thread, read only after.
Kept*& kept()
{
    static Kept* held = nullptr;
    return held;
}

QString userPath()
{
    return userEnvironment().value(QStringLiteral("PATH"));
}

} // namespace

void keepUserEnvironment()
{
    if (kept())
        return;
    auto* held = new Kept;
    for (char** entry = environ; entry && *entry; ++entry)
        held->entries.emplace_back(*entry);
    // Pointers are taken in a second pass, once the vector has stopped growing: a reallocation
    // moves short strings' characters with them and would leave earlier pointers dangling.
    for (std::string& entry : held->entries)
        held->block.push_back(entry.data());
    held->block.push_back(nullptr);
    kept() = held;
}

char* const* userEnvironmentBlock()
{
    return kept() ? kept()->block.data() : environ;
}

QProcessEnvironment userEnvironment()
{
    if (!kept())
        return QProcessEnvironment::systemEnvironment();
    QProcessEnvironment environment;
    for (const std::string& entry : kept()->entries) {
        const std::size_t equals = entry.find('=');
        // Entries with no name are left out here, though the raw block still carries them.
        if (equals == std::string::npos || equals == 0)
            continue;
        // Split at the first equals sign: A=b=c has it at 1, so the value is the 5-1-1 = 3 bytes
        // b=c.
        environment.insert(QString::fromLocal8Bit(entry.data(), qsizetype(equals)),
                           QString::fromLocal8Bit(entry.data() + equals + 1, qsizetype(entry.size() - equals - 1)));
    }
    return environment;
}

bool startDetached(const QString& program, const QStringList& arguments)
{
    const QString path = userPath();
    // Given an empty list, Qt searches this process's own PATH instead.
    const QString found = QStandardPaths::findExecutable(program, path.isEmpty() ? QStringList() : path.split(u':'));
    if (found.isEmpty())
        return false;
    QProcess process;
    process.setProgram(found);
    process.setArguments(arguments);
    process.setProcessEnvironment(userEnvironment());
    process.setStandardInputFile(QProcess::nullDevice());
    return process.startDetached();
}

bool openWithDesktop(const QUrl& url)
{
    // The address goes as one argument, never through a shell.
    if (startDetached(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)}))
        return true;
    return QDesktopServices::openUrl(url);
}

} // namespace Platform::Process
