/*
 * Supplies the short forms of previewing and accepting an offer, and the implementation that
 * refuses all handoff operations.
 */
#include "VornAPIKit/Services/HandoffsService.h"

#include "VornAPIKit/Services/Refusals.h"
#include "VornAPIKit/Models/AppRecords.h"

namespace VornAPIKit {

// Without a new name the full operation receives std::nullopt, not an empty string. An
// implementation must keep the two apart if they mean different things to it.
QCoro::Task<TransferReport> HandoffsService::preview(QString token, QString to)
{
    return preview(std::move(token), std::move(to), std::nullopt);
}

// Goes to the virtual accept, so it takes effect just like the full form.
QCoro::Task<TransferReport> HandoffsService::accept(QString token, QString to)
{
    return accept(std::move(token), std::move(to), std::nullopt);
}

QCoro::Task<HandoffPreview> UnavailableHandoffsService::byToken(QString)
{
    return refuse<HandoffPreview>(notFound());
}

QCoro::Task<TransferReport> UnavailableHandoffsService::preview(QString, QString, std::optional<QString>)
{
    return refuse<TransferReport>(notFound());
}

QCoro::Task<TransferReport> UnavailableHandoffsService::accept(QString, QString, std::optional<QString>)
{
    return refuse<TransferReport>(notFound());
}

QCoro::Task<HandoffOffer> UnavailableHandoffsService::decline(QString)
{
    return refuse<HandoffOffer>(notFound());
}

} // namespace VornAPIKit
