/*
 * Fills in the fixed arguments of the short deck calls and supplies the answers of the refusing
 * service. The short forms are plain functions, not coroutines: they move their arguments on and
 * hand back the same task that the virtual overload returns. The refusing overrides ignore their
 * arguments and return a task that carries the 404, which is thrown when the caller awaits it.
 */
#include "VornAPIKit/Services/PresentationsService.h"

#include "VornAPIKit/Services/Refusals.h"
#include "VornAPIKit/Models/DocRecords.h"

namespace VornAPIKit {

QCoro::Task<PresentationPage> PresentationsService::list()
{
    return list(std::nullopt, std::nullopt, std::nullopt, 50);
}

QCoro::Task<PresentationPage> PresentationsService::list(std::optional<QString> cursor, std::optional<QString> folderID)
{
    return list(std::move(cursor), std::move(folderID), std::nullopt, 50);
}

QCoro::Task<PresentationDetail> PresentationsService::moveToFolder(QString id, std::optional<QString> folderID)
{
    // The outer optional is engaged even when folderID is empty, so moving with none reaches save
    // as "set the folder to nothing". A bare std::nullopt here would mean "leave the folder
    // alone", which is what the three-argument save passes.
    return save(std::move(id), std::nullopt, std::optional<std::optional<QString>>(std::move(folderID)), std::nullopt);
}

QCoro::Task<PresentationDetail> PresentationsService::save(QString id, std::optional<QString> title,
                                                           std::optional<QString> content)
{
    return save(std::move(id), std::move(title), std::optional<std::optional<QString>>(), std::move(content));
}

QCoro::Task<PresentationPage> UnavailablePresentationsService::list(std::optional<QString>, std::optional<QString>, std::optional<QString>, int)
{
    return refuse<PresentationPage>(notFound());
}

QCoro::Task<PresentationDetail> UnavailablePresentationsService::get(QString)
{
    return refuse<PresentationDetail>(notFound());
}

QCoro::Task<PresentationDetail> UnavailablePresentationsService::create(QString, std::optional<QString>, std::optional<QString>)
{
    return refuse<PresentationDetail>(notFound());
}

QCoro::Task<PresentationDetail> UnavailablePresentationsService::save(QString, std::optional<QString>, std::optional<std::optional<QString>>, std::optional<QString>)
{
    return refuse<PresentationDetail>(notFound());
}

QCoro::Task<PresentationImportant> UnavailablePresentationsService::setImportant(QString, bool)
{
    return refuse<PresentationImportant>(notFound());
}

} // namespace VornAPIKit
