/*
 * Reads and writes the flat JSON objects that hold the kit's records. Reading makes one pass over
 * the text with a cursor that only moves forward, and fills a list of key and value pairs that the
 * lookup functions then search by key and type. Broken grammar and values of the wrong type both
 * end in JSONTextError. For writing, callers append keys, numbers and quoted strings to a string
 * and place the braces and commas themselves.
 */
#include "LoudnessKit/JSONText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace LoudnessKit::JSONText {

namespace {

// The text is only viewed, so it must outlive the reader. pos_ never passes the end of the text;
// the substr calls rely on that, since substr throws beyond it.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    Object object() {
        Object result;
        skipSpace();
        expect('{');
        skipSpace();
        if (peek() == '}') {
            ++pos_;
        } else {
            for (;;) {
                // After a comma the loop needs another key, so {"a":1,} is refused at the closing
                // brace.
                skipSpace();
                std::string key = string();
                skipSpace();
                expect(':');
                skipSpace();
                result.members.emplace_back(std::move(key), value());
                skipSpace();
                if (peek() == ',') {
                    ++pos_;
                    continue;
                }
                expect('}');
                break;
            }
        }
        skipSpace();
        if (pos_ != text_.size())
            fail("text after the object");
        return result;
    }

private:
    [[noreturn]] void fail(const char* what) const {
        throw JSONTextError(std::string("JSON: ") + what + " at offset " + std::to_string(pos_));
    }
    // The NUL returned at the end matches nothing the grammar expects, so truncated input fails in
    // expect or value without a separate end check.
    char peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
    void expect(char c) {
        if (peek() != c)
            fail("unexpected character");
        ++pos_;
    }
    void skipSpace() {
        while (pos_ < text_.size() &&
               (text_[pos_] == ' ' || text_[pos_] == '\n' || text_[pos_] == '\r' || text_[pos_] == '\t'))
            ++pos_;
    }
    // Moves the cursor only on a match, so value can try one word after another. What follows the
    // word is left to object: truex reads as true and then fails at the x.
    bool literal(std::string_view word) {
        if (text_.substr(pos_, word.size()) != word)
            return false;
        pos_ += word.size();
        return true;
    }

    Value value() {
        char c = peek();
        if (c == '"')
            return string();
        if (literal("true"))
            return true;
        if (literal("false"))
            return false;
        if (literal("null"))
            return nullptr;
        if (c == '-' || (c >= '0' && c <= '9'))
            return numberValue();
        fail("unsupported value");
    }

    double numberValue() {
        std::size_t start = pos_;
        // Takes the longest run of number-like characters and then demands that from_chars use all
        // of it, so 1-2 is refused although its first digit alone would parse. A value too large
        // for a double, such as 1e999, is refused as well.
        while (pos_ < text_.size()) {
            char c = text_[pos_];
            if ((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E')
                ++pos_;
            else
                break;
        }
        double v = 0;
        auto [end, ec] = std::from_chars(text_.data() + start, text_.data() + pos_, v);
        if (ec != std::errc() || end != text_.data() + pos_)
            fail("bad number");
        return v;
    }

    // Splits the code point into six-bit groups; 0xE9, for example, becomes the bytes 0xC3 0xA9.
    static void appendUTF8(std::string& out, unsigned cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    unsigned hex4() {
        if (pos_ + 4 > text_.size())
            fail("short escape");
        unsigned v = 0;
        for (int i = 0; i < 4; ++i) {
            char c = text_[pos_++];
            v <<= 4;
            if (c >= '0' && c <= '9') v |= unsigned(c - '0');
            else if (c >= 'a' && c <= 'f') v |= unsigned(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') v |= unsigned(c - 'A' + 10);
            else fail("bad escape");
        }
        return v;
    }

    std::string string() {
        expect('"');
        std::string out;
        for (;;) {
            if (pos_ >= text_.size())
                fail("unterminated string");
            char c = text_[pos_++];
            if (c == '"')
                return out;
            // Without the cast, bytes from 0x80 up would be negative where char is signed, and
            // UTF-8 text would be refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20)
                fail("control character in string");
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= text_.size())
                fail("unterminated escape");
            char e = text_[pos_++];
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                unsigned cp = hex4();
                // A high surrogate is joined with the low one in the next escape: D83D DE00 gives
                // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. If the next escape is not a low
                // surrogate, the two escapes together become one U+FFFD.
                if (cp >= 0xD800 && cp < 0xDC00 && text_.substr(pos_, 2) == "\\u") {
                    pos_ += 2;
                    unsigned low = hex4();
                    if (low >= 0xDC00 && low < 0xE000)
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    else
                        cp = 0xFFFD;
                } else if (cp >= 0xD800 && cp < 0xE000) {
                    cp = 0xFFFD;
                }
                appendUTF8(out, cp);
                break;
            }
            default: fail("bad escape");
            }
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

} // namespace

// The parser keeps repeated keys, and the first one wins here. The pointer leads into members and
// holds only while that list is unchanged.
const Value* Object::find(std::string_view key) const {
    for (const auto& [k, v] : members)
        if (k == key)
            return &v;
    return nullptr;
}

double Object::number(std::string_view key) const {
    const Value* v = find(key);
    if (!v || !std::holds_alternative<double>(*v))
        throw JSONTextError("JSON: missing number \"" + std::string(key) + "\"");
    return std::get<double>(*v);
}

// Absent and null both give nullopt, but a value of another type still throws, so a malformed
// record is not taken for an unmeasured one.
std::optional<double> Object::optionalNumber(std::string_view key) const {
    const Value* v = find(key);
    if (!v || std::holds_alternative<std::nullptr_t>(*v))
        return std::nullopt;
    if (!std::holds_alternative<double>(*v))
        throw JSONTextError("JSON: \"" + std::string(key) + "\" is not a number");
    return std::get<double>(*v);
}

bool Object::boolean(std::string_view key) const {
    const Value* v = find(key);
    if (!v || !std::holds_alternative<bool>(*v))
        throw JSONTextError("JSON: missing boolean \"" + std::string(key) + "\"");
    return std::get<bool>(*v);
}

Object parseObject(std::string_view text) { return Reader(text).object(); }

std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
                out += buf;
            } else {
                out += c;
            }
        }
    }
    out += '"';
    return out;
}

void appendKey(std::string& out, std::string_view key) {
    out += quoted(key);
    out += ':';
}

std::string number(double value) {
    // JSON has no infinity or NaN; the records never hold them, but never write broken JSON.
    if (!std::isfinite(value))
        return "null";
    // The shortest form of a double needs at most 24 characters, so to_chars cannot run out of
    // room here.
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    (void)ec;
    return std::string(buf, end);
}

} // namespace LoudnessKit::JSONText
