/*
 * Implements the post interface by refusing every step, from draft to approval, with the same 404
 * error. Arguments are ignored and nothing is stored between calls.
 */
#include "VornAPIKit/Services/PostsService.h"

#include "VornAPIKit/Services/Refusals.h"
#include "VornAPIKit/Models/MessageRecords.h"

namespace VornAPIKit {

QCoro::Task<PostPage> UnavailablePostsService::list(std::optional<VornPostStatus>, int, int)
{
    return refuse<PostPage>(notFound());
}

QCoro::Task<VornPostDetail> UnavailablePostsService::get(QString)
{
    return refuse<VornPostDetail>(notFound());
}

QCoro::Task<VornPostDetail> UnavailablePostsService::create(VornPostDraft, VornPostAction)
{
    return refuse<VornPostDetail>(notFound());
}

// The version is not compared with anything here, so a caller sees the 404 and no version
// conflict; the same holds for the steps below that take a version.
QCoro::Task<VornPostDetail> UnavailablePostsService::update(QString, int, VornPostPatch)
{
    return refuse<VornPostDetail>(notFound());
}

QCoro::Task<VornPostDetail> UnavailablePostsService::submit(QString, int)
{
    return refuse<VornPostDetail>(notFound());
}

QCoro::Task<VornPostDetail> UnavailablePostsService::approve(QString, int)
{
    return refuse<VornPostDetail>(notFound());
}

// The reason is discarded along with the rest.
QCoro::Task<VornPostDetail> UnavailablePostsService::reject(QString, int, std::optional<QString>)
{
    return refuse<VornPostDetail>(notFound());
}

QCoro::Task<VornPostDetail> UnavailablePostsService::cancel(QString, int)
{
    return refuse<VornPostDetail>(notFound());
}

QCoro::Task<VornPostDetail> UnavailablePostsService::retry(QString, int)
{
    return refuse<VornPostDetail>(notFound());
}

QCoro::Task<VornPostsAccounts> UnavailablePostsService::accounts()
{
    return refuse<VornPostsAccounts>(notFound());
}

// A task without a value still carries the refusal, so the caller must await it to learn that
// nothing was disconnected.
QCoro::Task<> UnavailablePostsService::disconnect(QString)
{
    return refuse<void>(notFound());
}

} // namespace VornAPIKit
