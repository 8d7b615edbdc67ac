// A model server on 127.0.0.1 as the studio's assistant finds one on this computer: it lists one model
// at /v1/models and answers every chat completion with a short streamed reply. It keeps the body of
// each chat request, so a test reads what the studio sent. Plain sockets on threads of its own, one a
// connection: the desktop tests have no event loop.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace OxbaneStudioDesktop {

class LoopbackModelServer {
public:
    static constexpr const char* model = "org/tiny-7b";

    LoopbackModelServer();
    ~LoopbackModelServer();
    LoopbackModelServer(const LoopbackModelServer&) = delete;
    LoopbackModelServer& operator=(const LoopbackModelServer&) = delete;

    bool listening() const { return listener_ >= 0; }
    // "http://127.0.0.1:<port>"
    std::string address() const;
    // The bodies of the chat requests received so far.
    std::vector<std::string> chats();
    // Waits until a chat request has come (true), or `limit` has passed without one.
    bool waitForChat(std::chrono::milliseconds limit) { return waitForChats(1, limit); }
    // Waits until `count` chat requests have come in all.
    bool waitForChats(size_t count, std::chrono::milliseconds limit);
    // Waits until the studio has asked for the list of models.
    bool waitForModelList(std::chrono::milliseconds limit);

    // Set before the studio asks: each answer then sends `heldWords` and nothing more, until the
    // studio lets go of the connection, an answer that streams for as long as the test wants.
    std::atomic<bool> holdsAnswers{false};
    static constexpr const char* heldWords = "The first words of a long answer";
    // The answers from now on: `text` (UTF-8) in deltas of some `pieceBytes` each, `pauseMs` apart, or
    // all in one write when `pieceBytes` is 0. A studio that lets go of the connection ends it.
    void answerWith(std::string text, size_t pieceBytes = 0, int pauseMs = 0);

private:
    void serve();
    void answer(int client);

    int listener_ = -1;
    int port_ = 0;
    int wake_[2] = {-1, -1}; // written to when the server is to stop
    std::mutex lock_;
    std::condition_variable arrived_;
    std::vector<std::string> chats_;
    int modelLists_ = 0;
    std::string answerText_;
    size_t pieceBytes_ = 0;
    int pauseMs_ = 0;
    std::thread thread_;
};

} // namespace OxbaneStudioDesktop
