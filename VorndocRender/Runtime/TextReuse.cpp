#include "VorndocRender/Runtime/TextReuse.h"

#include "VorndocRender/Runtime/Converters.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <utility>

namespace VorndocRender {

// A text's length with its first and last bytes (up to eight of each, overlapping in a short
// text): for texts of up to 16 bytes, equal keys are equal texts.
struct TextKey {
    std::size_t len = 0; // 0: holds nothing (empty texts never come here)
    std::uint64_t head = 0;
    std::uint64_t tail = 0;

    friend bool operator==(const TextKey&, const TextKey&) = default;
};

namespace {

constexpr std::size_t kWholeKeyLongest = 16;

TextKey keyOf(std::string_view bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    TextKey k{n, 0, 0};
    if (n >= 8) {
        std::memcpy(&k.head, p, 8);
        std::memcpy(&k.tail, p + n - 8, 8);
    } else if (n >= 4) {
        std::uint32_t a, b;
        std::memcpy(&a, p, 4);
        std::memcpy(&b, p + n - 4, 4);
        k.head = a;
        k.tail = b;
    } else {
        k.head = std::uint64_t(p[0]) | std::uint64_t(p[n / 2]) << 8 | std::uint64_t(p[n - 1]) << 16;
    }
    return k;
}

std::uint64_t hashOf(const TextKey& k)
{
    const std::uint64_t h = (k.head * 0x9E3779B97F4A7C15ull) ^ (k.tail * 0xC2B2AE3D27D4EB4Full) ^ k.len;
    return h * 0xFF51AFD7ED558CCDull;
}

// Short texts that documents repeat (table cells, labels, roles, numbers) are kept for the life
// of the process, up to kEntries of them, and handed out the way Qt hands out its literal texts:
// a copy shares the characters without a reference count, so neither a lift nor the release of
// its records touches a shared counter per copy (an atomic operation each, a third of the lift
// of a document of tables). Filled once, never emptied; found without a lock.
class KeptTexts {
public:
    // The kept text equal to `decoded` (whose bytes have the key `key`, of up to
    // kWholeKeyLongest bytes), kept now if there is room; otherwise `decoded` itself.
    static QString text(const TextKey& key, const QString& decoded)
    {
        std::size_t at = std::size_t(hashOf(key) >> (64 - kSlotBits));
        for (int probe = 0; probe < kProbes; ++probe, at = (at + 1) % kSlots) {
            const Entry* e = slots_[at].load(std::memory_order_acquire);
            if (!e) {
                if (kept_.load(std::memory_order_relaxed) >= kEntries) break;
                auto fresh = std::make_unique<Entry>(key, decoded);
                if (slots_[at].compare_exchange_strong(e, fresh.get(), std::memory_order_acq_rel)) {
                    kept_.fetch_add(1, std::memory_order_relaxed);
                    return fresh.release()->text;
                }
                // Another thread kept a text here first: `e` is now that text.
            }
            if (e->key == key) return e->text;
        }
        return decoded;
    }

private:
    static constexpr unsigned kSlotBits = 13;
    static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
    static constexpr std::size_t kEntries = kSlots / 2;
    static constexpr int kProbes = 8;

    struct Entry {
        Entry(const TextKey& k, const QString& decoded)
            : key(k), chars(decoded), text(QString::fromRawData(chars.constData(), chars.size()))
        {
        }
        TextKey key;
        QString chars; // owns the characters; `text` views them
        QString text;
    };

    static inline std::atomic<const Entry*> slots_[kSlots] = {};
    static inline std::atomic<std::size_t> kept_{0};
};

// A hash of the whole text, well spread in every bit: texts of up to 16 bytes are hashed through
// their key, longer ones through every byte.
std::uint64_t textHash(const TextKey& key, std::string_view bytes)
{
    std::uint64_t h = hashOf(key);
    if (bytes.size() > kWholeKeyLongest) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
        for (std::size_t i = 8; i + 8 <= bytes.size(); i += 8) {
            std::uint64_t w;
            std::memcpy(&w, p + i, 8);
            h = (h ^ w) * 0x9E3779B97F4A7C15ull;
            h ^= h >> 32;
        }
    }
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 29;
    return h;
}

} // namespace

// A slot of the cache of this lift's texts met for the first time: direct-mapped on the bytes,
// each slot keeping the latest text that fell into it. The bytes compared against are the
// buffer's own, so a slot counts only during the lift that filled it.
struct LiftTexts::Slot {
    TextKey key;
    const char* bytes = nullptr;
    QString text;
    std::uint64_t lift = 0;
    bool sought = false; // the kept texts were asked for this text (or it is too long for them)
};

namespace {

constexpr unsigned kFirstMetBits = 10;

} // namespace

LiftTexts::LiftTexts() : slots_(new Slot[std::size_t{1} << kFirstMetBits]) {}
LiftTexts::~LiftTexts() = default;

LiftTexts* LiftTexts::begin()
{
    thread_local LiftTexts texts;
    if (texts.busy_) return nullptr;
    texts.busy_ = true;
    ++texts.lift_;
    return &texts;
}

void LiftTexts::end()
{
    if (inStep_) {
        // Every text met stood at its place: this lift's texts are last time's first next_.
        before_.resize(next_);
        beforeBytes_.resize(next_ == 0 ? 0 : before_[next_ - 1].end);
    } else {
        std::swap(now_, before_);
        std::swap(nowBytes_, beforeBytes_);
        now_.clear(); // the lift before last: what this one did not meet again goes now
        nowBytes_.clear();
    }
    inStep_ = true;
    index_.clear();
    next_ = 0;
    sought_ = found_ = 0;
    busy_ = false;
}

void LiftTexts::leaveStep()
{
    if (!inStep_) return;
    inStep_ = false;
    now_.clear();
    for (std::size_t at = 0; at < next_; ++at) now_.push_back(std::move(before_[at]));
    nowBytes_.assign(beforeBytes_, 0, next_ == 0 ? 0 : now_.back().end);
}

template <class Text>
const QString& LiftTexts::remember(Text&& text, std::uint64_t hash, std::string_view bytes)
{
    if (now_.size() == kMostTexts) return text;
    nowBytes_.append(bytes);
    now_.push_back(Kept{std::forward<Text>(text), hash, std::uint32_t(nowBytes_.size())});
    return now_.back().text;
}

const QString* LiftTexts::foundOutOfPlace(std::uint64_t hash, std::string_view bytes)
{
    if (index_.empty()) {
        std::size_t size = 16;
        while (size < 2 * before_.size()) size *= 2;
        index_.assign(size, 0);
        // Each text once, at its first place not yet taken over: a document repeats some texts
        // thousands of times, and a run of equal hashes would be walked by every search.
        for (std::size_t at = 0; at < before_.size(); ++at) {
            if (before_[at].text.isNull()) continue;
            const std::string_view b = bytesBefore(at);
            const std::uint64_t h = before_[at].hash;
            std::size_t i = h & (size - 1);
            bool known = false;
            for (; index_[i] != 0 && !known; i = (i + 1) & (size - 1)) {
                const std::size_t other = index_[i] - 1;
                known = before_[other].hash == h && sameAsBefore(other, b);
            }
            if (!known) index_[i] = std::uint32_t(at + 1);
        }
    }
    const std::size_t mask = index_.size() - 1;
    for (std::size_t i = hash & mask; index_[i] != 0; i = (i + 1) & mask) {
        const std::size_t at = index_[i] - 1;
        // A text taken over in place since the index was made is no longer there.
        if (before_[at].hash == hash && !before_[at].text.isNull() && sameAsBefore(at, bytes)) {
            if (at >= next_) next_ = at + 1;
            return &before_[at].text;
        }
    }
    return nullptr;
}

const QString& LiftTexts::text(std::string_view bytes)
{
    if (const QString* same = atItsPlace(bytes)) return *same;
    leaveStep();
    // Last time's text at this place is compared first, by its bytes: the text's characters are
    // not read.
    if (next_ < before_.size() && sameAsBefore(next_, bytes)) {
        Kept& kept = before_[next_++];
        return remember(std::move(kept.text), kept.hash, bytes);
    }
    const TextKey key = keyOf(bytes);
    const std::uint64_t hash = textHash(key, bytes);
    if (!before_.empty() && (sought_ < kSoughtBeforeJudging || 8 * found_ >= sought_)) {
        // Sought until it shows that this is another document than last time's.
        ++sought_;
        if (const QString* found = foundOutOfPlace(hash, bytes)) {
            ++found_;
            return remember(*found, hash, bytes);
        }
    }

    Slot& slot = slots_[std::size_t(hash >> (64 - kFirstMetBits))];
    if (slot.lift != lift_ || !(slot.key == key) ||
        (bytes.size() > kWholeKeyLongest && std::memcmp(slot.bytes, bytes.data(), bytes.size()) != 0)) {
        slot.text = decodeUtf8(bytes);
        slot.bytes = bytes.data();
        slot.key = key;
        slot.lift = lift_;
        slot.sought = bytes.size() > kWholeKeyLongest;
    } else if (!slot.sought) {
        slot.text = KeptTexts::text(key, slot.text);
        slot.sought = true;
    }
    return remember(slot.text, hash, bytes);
}

} // namespace VorndocRender
