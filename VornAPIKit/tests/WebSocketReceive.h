#pragma once
// The next message of a WebSocket connection, as a task the tests run to its end.
#include "VornAPIKit/Core/WebSocket.h"

#include <QCoroTask>

#include <memory>

namespace VornAPIKit::Test {

inline QCoro::Task<WebSocketMessage> receiveOne(std::shared_ptr<WebSocketConnection> socket)
{
    auto receiving = socket->receive();
    co_return co_await receiving;
}

} // namespace VornAPIKit::Test
