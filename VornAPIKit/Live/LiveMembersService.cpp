/*
 * Reads the member list with one GET and returns it without its envelope; the local client copy
 * outlives the service during the wait.
 */
#include "VornAPIKit/Live/LiveMembersService.h"

#include "VornAPIKit/Core/JSONDecoder.h"
#include "VornAPIKit/Core/VornHTTPClient.h"
#include "VornAPIKit/Models/AccountRecords.h"

namespace VornAPIKit {

QCoro::Task<QList<WorkspaceMember>> LiveMembersService::workspaceMembers()
{
    auto client = this->client;
    auto request = client->get<MembersEnvelope>(path);
    MembersEnvelope envelope = co_await request;
    co_return envelope.members;
}

} // namespace VornAPIKit
