#pragma once

#include "VornAPIKit/Core/JSONDecoder.h"
#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Core/VornHTTPClient.h"
#include "VornAPIKit/Services/DevicesService.h"

namespace VornAPIKit {

// The typed device call: the JSON answer is written out and read back as T, so T's own reader
// decides what fits. Only a reading failure becomes the decoding error; others pass unchanged.
template<typename T>
QCoro::Task<std::optional<T>> DevicesService::rpcAs(QString deviceId, QString capability, QString method, JSONValue params)
{
    auto call = rpc(std::move(deviceId), std::move(capability), std::move(method), std::move(params));
    const std::optional<JSONValue> answer = co_await call;
    if (!answer || answer->isNull())
        co_return std::nullopt;
    const QByteArray bytes = answer->data();
    try {
        co_return JSONDecoder::decode<T>(bytes);
    } catch (const DecodingError &error) {
        throw VornError::decoding(VornHTTPClient::describe(error));
    }
}

} // namespace VornAPIKit
