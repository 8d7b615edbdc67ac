#include "VornAPIKit/Live/LiveMembersService.h"

#include "VornAPIKit/Core/JSONDecoder.h"
#include "VornAPIKit/Core/VornHTTPClient.h"
#include "VornAPIKit/Models/AccountRecords.h"
#include "VornAPIKit/Models/LenientJSON.h"

namespace VornAPIKit {

namespace {

WorkspaceMember memberOf(const JSONDecoder &decoder)
{
    WorkspaceMember member;
    member.id = decoder.member(QStringLiteral("id")).string();
    const nlohmann::json &json = decoder.json();
    auto flag = [&](const char *key) {
        auto it = json.find(key);
        return it != json.end() && it->is_boolean() && it->get<bool>();
    };
    member.name = lenientText(json, "name").value_or(QString());
    member.email = lenientText(json, "email").value_or(QString());
    member.avatarUrl = lenientText(json, "avatar_url");
    member.isSelf = flag("is_self");
    member.role = lenientText(json, "role");
    member.isOwner = flag("is_owner");
    member.joinedAt = lenientText(json, "joined_at");
    return member;
}

} // namespace

MembersEnvelope MembersEnvelope::decode(const JSONDecoder &decoder)
{
    const JSONDecoder list = decoder.member(QStringLiteral("members"));
    MembersEnvelope envelope;
    const size_t count = list.count();
    for (size_t i = 0; i < count; ++i)
        envelope.members.append(memberOf(list.element(i)));
    return envelope;
}

QCoro::Task<QList<WorkspaceMember>> LiveMembersService::workspaceMembers()
{
    auto client = this->client;
    auto request = client->get<MembersEnvelope>(path);
    MembersEnvelope envelope = co_await request;
    co_return envelope.members;
}

} // namespace VornAPIKit
