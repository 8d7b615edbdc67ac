#include "ScreenChange.h"
#include "ServerRecord.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

namespace OxbaneStudioDesktop {

using namespace ServerRecord;

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint8_t getImageOpcode = 73;

} // namespace

ScreenChange::ScreenChange()
{
    // The watch's GetImage requests and every button release and key press, where a click and a
    // key act (a key's release and a button's press come between), each stamped with the server's time.
    xcb_record_range_t range{};
    range.core_requests = {getImageOpcode, getImageOpcode};
    range.device_events = {XCB_KEY_PRESS, XCB_BUTTON_RELEASE};
    if (!record_.create(range, {record_.own}, XCB_RECORD_H_TYPE_FROM_SERVER_TIME | XCB_RECORD_H_TYPE_FROM_CLIENT_TIME))
        return;
    // Looks taken before the record began would pass unseen.
    recording_ = record_.playAside(reader_, mutex_, arrived_, ended_, [this](const xcb_record_enable_context_reply_t& reply) {
        recorded(reply.category, xcb_record_enable_context_data(&reply), xcb_record_enable_context_data_length(&reply));
    });
}

ScreenChange::~ScreenChange()
{
    // A watch its test left before its answer was taken.
    if (watchClick_.joinable())
        watchClick_.join();
    watching_ = false;
    if (watcher_.joinable())
        watcher_.join();
    if (reader_.joinable())
        record_.end(reader_);
}

std::vector<std::uint8_t> ScreenChange::look(const ScreenBox& place)
{
    ++looks_;
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> image(
        xcb_get_image_reply(record_.control,
                            xcb_get_image(record_.control, XCB_IMAGE_FORMAT_Z_PIXMAP, record_.root, int16_t(place.x), int16_t(place.y),
                                          uint16_t(place.width), uint16_t(place.height), ~0u),
                            nullptr),
        &std::free);
    if (!image)
        return {};
    const std::uint8_t* pixels = xcb_get_image_data(image.get());
    return {pixels, pixels + xcb_get_image_data_length(image.get())};
}

std::optional<std::vector<ScreenChange::Seen>> ScreenChange::afterClick(const std::vector<ScreenBox>& places,
                                                                         const std::function<bool()>& click,
                                                                         std::chrono::milliseconds limit)
{
    if (!recording_)
        return std::nullopt;
    std::vector<std::vector<std::uint8_t>> before;
    for (const ScreenBox& place : places)
        before.push_back(look(place));
    const size_t armed = looks_;
    // Each place's looks after the click: the look's number among all of this watch's, and whether
    // it showed the place changed. A place is looked at until it has changed.
    std::vector<std::vector<std::pair<size_t, bool>>> seen(places.size());
    // The click runs beside the looks: the tool that sends it may linger after the release.
    std::atomic<bool> clicked = false, sent = false;
    std::thread clicking([&] {
        sent = click();
        clicked = true;
    });
    const auto started = Clock::now();
    for (bool waiting = true; waiting && Clock::now() - started < limit;) {
        waiting = !clicked;
        for (size_t i = 0; i < places.size(); ++i) {
            if (!seen[i].empty() && seen[i].back().second)
                continue;
            const size_t number = looks_;
            seen[i].emplace_back(number, look(places[i]) != before[i]);
            waiting = waiting || !seen[i].back().second;
        }
        if (waiting)
            std::this_thread::sleep_for(interval);
    }
    clicking.join();
    if (!sent)
        return std::nullopt;

    // The record of every look, and the release of this click: the first after the places were taken.
    std::optional<std::uint32_t> releasedAt;
    size_t looksBefore = 0;
    std::vector<std::uint32_t> lookTimes;
    if (!readRecord(armed, lookTimes, releasedAt, looksBefore))
        return std::nullopt;
    std::vector<Seen> answers;
    for (const auto& looked : seen) {
        Seen answer;
        for (const auto& [number, changed] : looked) {
            // A look the server took in before the release tells nothing of the click.
            if (number < looksBefore)
                continue;
            const std::chrono::milliseconds at(lookTimes[number] - *releasedAt);
            if (changed)
                answer.changedBy = at;
            else
                answer.unchangedAt = std::max(answer.unchangedAt, at);
        }
        answers.push_back(answer);
    }
    return answers;
}

bool ScreenChange::readRecord(size_t armed, std::vector<std::uint32_t>& lookTimes, std::optional<std::uint32_t>& releasedAt,
                              size_t& looksBefore)
{
    std::unique_lock lock(mutex_);
    const auto read = [&] {
        lookTimes.clear();
        releasedAt.reset();
        for (const Recorded& r : recorded_) {
            if (!r.release) {
                lookTimes.push_back(r.time);
            } else if (!releasedAt && lookTimes.size() >= armed) {
                releasedAt = r.time;
                looksBefore = lookTimes.size();
            }
        }
        return lookTimes.size() >= looks_;
    };
    arrived_.wait_for(lock, std::chrono::seconds(30), [&] { return read() || ended_; });
    return lookTimes.size() >= looks_ && releasedAt.has_value();
}

namespace {

std::size_t digestOf(const std::vector<std::uint8_t>& pixels)
{
    return std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(pixels.data()), pixels.size()));
}

} // namespace

bool ScreenChange::watch(const ScreenBox& place, std::function<bool()> click)
{
    if (!recording_ || watching_)
        return false;
    watched_ = place;
    watchedLooks_.clear();
    // One look before the click: a release the record holds after it is this click's.
    look(place);
    watchArmed_ = looks_;
    watchSent_ = false;
    watching_ = true;
    watchFrom_ = Clock::now();
    watchClick_ = std::thread([this, click = std::move(click)] { watchSent_ = click(); });
    watcher_ = std::thread([this] {
        while (watching_) {
            const size_t number = looks_;
            const std::size_t digest = digestOf(look(watched_));
            watchedLooks_.push_back({number, digest, Clock::now()});
            std::this_thread::sleep_for(interval);
        }
    });
    return true;
}

std::optional<ScreenChange::Shown> ScreenChange::shown()
{
    if (!watching_)
        return std::nullopt;
    watchClick_.join();
    watching_ = false;
    watcher_.join();
    const std::size_t answer = digestOf(look(watched_));
    std::optional<std::uint32_t> releasedAt;
    size_t looksBefore = 0;
    std::vector<std::uint32_t> lookTimes;
    if (!watchSent_ || !readRecord(watchArmed_, lookTimes, releasedAt, looksBefore))
        return std::nullopt;
    Shown shown;
    shown.clickFrom = shown.notYetSeen = watchFrom_;
    for (const Look& l : watchedLooks_) {
        // A look the server took in before the release tells nothing of the click.
        if (l.number < looksBefore)
            continue;
        const std::chrono::milliseconds at(lookTimes[l.number] - *releasedAt);
        if (l.digest == answer) {
            shown.shownBy = at;
            break;
        }
        shown.notYetAt = at;
        shown.notYetSeen = l.back;
    }
    return shown;
}

void ScreenChange::recorded(std::uint8_t category, const std::uint8_t* data, int length)
{
    // Each element comes after the server's time: a device event of 32 bytes, or a request as the
    // client sent it, its length (in words) in its third and fourth bytes.
    for (int at = 0; at + stampBytes < length;) {
        const std::uint32_t time = word(data + at);
        const std::uint8_t* element = data + at + stampBytes;
        if (category == fromServer) {
            if (const std::uint8_t type = element[0] & ~0x80; type == XCB_BUTTON_RELEASE || type == XCB_KEY_PRESS)
                recorded_.push_back({true, time});
            at += stampBytes + eventBytes;
        } else if (category == fromClient) {
            const int bytes = 4 * word<std::uint16_t>(element + 2);
            if (bytes <= 0)
                return;
            if (element[0] == getImageOpcode)
                recorded_.push_back({false, time});
            at += stampBytes + bytes;
        } else {
            return;
        }
    }
}

} // namespace OxbaneStudioDesktop
