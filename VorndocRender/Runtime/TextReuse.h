#pragma once
// Reuse of the short texts a lift decodes. A document repeats many of its short texts (cell
// values, labels, roles, recurring sentences), and a preview that follows an editor lifts nearly
// the same document again and again: a text met before is handed out as a copy of its first
// decoding, sharing Qt's storage, instead of being allocated and widened anew.
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace VorndocRender {

// The short texts of the lift under way on one thread, in the order it met them, and those of
// the lift before it. A lift of the same document meets its texts in the same order again, so
// each one's bytes are first compared with those of the text met at its place last time (kept
// beside it, so that the text's characters are not read); an edit shifts the places,
// and a text not at its place is then sought among all of last time's (until few are found
// there: then the document is another one). A text met for the first
// time goes through a small cache of this lift's texts: one met again within the lift is a copy
// of its first decoding, and if short, is swapped for a copy the process keeps (handed out the
// way Qt hands out its literals, with no reference count to touch). When a lift ends, the texts
// of the lift before it are let go: beyond the documents themselves, at most one lift's texts
// and their bytes are held.
class LiftTexts {
public:
    // Texts longer than this seldom repeat and cost more to compare.
    static constexpr std::size_t kLongest = 128;
    // A lift remembers no more texts than this for the next one.
    static constexpr std::size_t kMostTexts = std::size_t{1} << 16;

    // This thread's texts for a lift that begins now, or null while another lift on this thread
    // holds them (a lift within a lift reads without reuse).
    static LiftTexts* begin();
    // Ends the lift begun by begin().
    void end();

    // The text of these UTF-8 bytes (1 to kLongest of them); bytes that are not UTF-8 throw
    // invalidUtf8. The reference holds until the next call.
    const QString& text(std::string_view bytes);
    // The same when every text of this lift so far, and this one, stood at its place last time;
    // null otherwise. Inline, for the lift of a document read again unchanged.
    const QString* atItsPlace(std::string_view bytes)
    {
        if (!inStep_ || next_ >= before_.size() || !sameAsBefore(next_, bytes)) return nullptr;
        return &before_[next_++].text;
    }

    LiftTexts();
    ~LiftTexts();
    LiftTexts(const LiftTexts&) = delete;
    LiftTexts& operator=(const LiftTexts&) = delete;

private:
    struct Slot;

    // Whether the n bytes at a and at b are the same, read eight or four at a time.
    static bool sameBytes(const char* a, const char* b, std::size_t n)
    {
        auto word = [](const char* p) {
            std::uint64_t w;
            std::memcpy(&w, p, 8);
            return w;
        };
        auto half = [](const char* p) {
            std::uint32_t w;
            std::memcpy(&w, p, 4);
            return w;
        };
        if (n >= 8) {
            for (std::size_t i = 0; i + 8 < n; i += 8)
                if (word(a + i) != word(b + i)) return false;
            return word(a + n - 8) == word(b + n - 8);
        }
        if (n >= 4) return half(a) == half(b) && half(a + n - 4) == half(b + n - 4);
        for (std::size_t i = 0; i < n; ++i)
            if (a[i] != b[i]) return false;
        return true;
    }

    // Keeps the text and its bytes for the next lift (moved in when handed over as an rvalue, as a
    // text taken over in place is) and returns the kept text, or `text` itself once kMostTexts
    // are kept.
    template <class Text>
    const QString& remember(Text&& text, std::uint64_t hash, std::string_view bytes);
    // Last time's text equal to these bytes (of this hash), found through an index of last
    // time's texts made on the first text met out of place; reading goes on after it.
    const QString* foundOutOfPlace(std::uint64_t hash, std::string_view bytes);
    // The bytes of last time's text at this place.
    std::string_view bytesBefore(std::size_t at) const
    {
        const std::uint32_t from = at == 0 ? 0 : before_[at - 1].end;
        return {beforeBytes_.data() + from, before_[at].end - from};
    }
    // Whether last time's text at this place had these bytes.
    bool sameAsBefore(std::size_t at, std::string_view bytes) const
    {
        const std::string_view last = bytesBefore(at);
        return last.size() == bytes.size() && sameBytes(last.data(), bytes.data(), bytes.size());
    }

    // A text kept for the next lift, its hash, and where its bytes end in its list's bytes: the
    // bytes of a list's texts are kept one after another, in order.
    struct Kept {
        QString text;
        std::uint64_t hash;
        std::uint32_t end;
    };
    std::vector<Kept> now_, before_;
    std::string nowBytes_, beforeBytes_;
    std::size_t next_ = 0; // the place in before_ the next text is first compared with
    // Every text of this lift so far stood at its place: they are before_'s first next_, and
    // now_ is empty. The first text that does not moves them into now_.
    bool inStep_ = true;
    void leaveStep();
    std::vector<std::uint32_t> index_; // places in before_ + 1 by hash, 0 for none; empty until needed
    // Texts sought out of place in this lift, and found; after kSoughtBeforeJudging, seeking
    // stops when fewer than one in eight was found.
    static constexpr std::size_t kSoughtBeforeJudging = 256;
    std::size_t sought_ = 0, found_ = 0;
    std::unique_ptr<Slot[]> slots_;
    std::uint64_t lift_ = 0;
    bool busy_ = false;
};

} // namespace VorndocRender
