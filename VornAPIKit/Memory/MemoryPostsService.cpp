/*
 * Serves the post operations as coroutines that pass the credentials gate and then run one
 * transact step on the shared state. The post rules themselves sit in the methods of Turn; this
 * code selects the call and returns its result. The five status changes share movePost() and
 * differ only in the transition they name.
 */
#include "VornAPIKit/Memory/MemoryPostsService.h"

#include "VornAPIKit/Memory/MemoryGate.h"
#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Models/PostRecords.h"

namespace VornAPIKit {

namespace {

using PostMove = MemoryState::PostTransition;

// Takes everything by value because a coroutine keeps its parameters in its own frame: the state,
// credentials and id stay alive however long the task lasts.
QCoro::Task<VornPostDetail> movePost(std::shared_ptr<MemoryState> state, std::shared_ptr<CredentialStore> credentials,
                                     PostMove transition, QString id, int version)
{
    // Comes before the lookup, so a caller the gate turns away learns nothing about whether the id
    // exists.
    MemoryGate{credentials}.require();
    co_return state->transact([&](MemoryState::Turn &turn) { return turn.transitionPost(transition, id, version); });
}

} // namespace

QCoro::Task<PostPage> MemoryPostsService::list(std::optional<VornPostStatus> status, int limit, int offset)
{
    MemoryGate{credentials}.require();
    co_return state->transact([&](MemoryState::Turn &turn) { return turn.listPosts(status, limit, offset); });
}

QCoro::Task<VornPostDetail> MemoryPostsService::get(QString id)
{
    MemoryGate{credentials}.require();
    co_return state->transact([&](MemoryState::Turn &turn) { return turn.postDetail(id); });
}

QCoro::Task<VornPostDetail> MemoryPostsService::create(VornPostDraft draft, VornPostAction action)
{
    MemoryGate{credentials}.require();
    co_return state->transact([&](MemoryState::Turn &turn) { return turn.createPost(draft, action); });
}

QCoro::Task<VornPostDetail> MemoryPostsService::update(QString id, int version, VornPostPatch patch)
{
    MemoryGate{credentials}.require();
    co_return state->transact([&](MemoryState::Turn &turn) { return turn.updatePost(id, version, patch); });
}


QCoro::Task<VornPostDetail> MemoryPostsService::submit(QString id, int version)
{
    // Not a coroutine itself: it copies both shared pointers into movePost() and returns that
    // task, so the task does not depend on this service object.
    return movePost(state, credentials, PostMove::submit, std::move(id), version);
}

QCoro::Task<VornPostDetail> MemoryPostsService::approve(QString id, int version)
{
    return movePost(state, credentials, PostMove::approve, std::move(id), version);
}

QCoro::Task<VornPostDetail> MemoryPostsService::reject(QString id, int version, std::optional<QString>)
{
    return movePost(state, credentials, PostMove::reject, std::move(id), version);
}

QCoro::Task<VornPostDetail> MemoryPostsService::cancel(QString id, int version)
{
    return movePost(state, credentials, PostMove::cancel, std::move(id), version);
}

QCoro::Task<VornPostDetail> MemoryPostsService::retry(QString id, int version)
{
    return movePost(state, credentials, PostMove::retry, std::move(id), version);
}

QCoro::Task<VornPostsAccounts> MemoryPostsService::accounts()
{
    MemoryGate{credentials}.require();
    co_return state->transact([](MemoryState::Turn &turn) {
        // Both lists are read in the same turn, so they describe the same moment.
        return VornPostsAccounts{turn.fields.seed.socialAccounts, turn.fields.seed.connectableProviders};
    });
}

QCoro::Task<> MemoryPostsService::disconnect(QString account)
{
    MemoryGate{credentials}.require();
    state->transact([&](MemoryState::Turn &turn) { turn.disconnectAccount(account); });
    // Without this statement the function would be no coroutine and would have to return a Task by
    // hand.
    co_return;
}

} // namespace VornAPIKit
