/*
 * Holds the folder name rule, the short forms of the folder operations and the implementation that
 * refuses them all. The short forms end in a virtual call, so a concrete service has to supply
 * just the full operations.
 */
#include "VornAPIKit/Services/FoldersService.h"

#include "VornAPIKit/Services/Refusals.h"
#include "VornAPIKit/Models/DocRecords.h"
#include "VornAPIKit/Core/TextRules.h"
#include "VornAPIKit/Core/VornError.h"

namespace VornAPIKit {

// Trimming comes before measuring, so 200 letters with spaces around them pass and 201 letters do
// not. The refusal is thrown straight from the call, not delivered through a task.
QString FoldersService::checkedName(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || graphemeCount(trimmed) > nameMax)
        throw VornError::rejected(400, QStringLiteral("invalid_name"));
    return trimmed;
}

// The icon is dropped without an error; a service that stores icons must override this overload.
QCoro::Task<Folder> FoldersService::create(QString name, std::optional<QString> parentID, std::optional<QString>)
{
    return create(std::move(name), std::move(parentID));
}

QCoro::Task<Folder> FoldersService::create(QString name) { return create(std::move(name), std::nullopt); }

// Passes false for includeAgent.
QCoro::Task<QList<Folder>> FoldersService::suggested() { return suggested(false); }

QCoro::Task<QList<Folder>> UnavailableFoldersService::list()
{
    return refuse<QList<Folder>>(notFound());
}

QCoro::Task<Folder> UnavailableFoldersService::create(QString, std::optional<QString>)
{
    return refuse<Folder>(notFound());
}

QCoro::Task<> UnavailableFoldersService::rename(QString, QString)
{
    return refuse<void>(notFound());
}

QCoro::Task<> UnavailableFoldersService::move(QString, std::optional<QString>)
{
    return refuse<void>(notFound());
}

QCoro::Task<> UnavailableFoldersService::delete_(QString)
{
    return refuse<void>(notFound());
}

QCoro::Task<QList<FolderCrumb>> UnavailableFoldersService::crumbs(QString)
{
    return refuse<QList<FolderCrumb>>(notFound());
}

QCoro::Task<QList<Folder>> UnavailableFoldersService::suggested(bool)
{
    return refuse<QList<Folder>>(notFound());
}

} // namespace VornAPIKit
