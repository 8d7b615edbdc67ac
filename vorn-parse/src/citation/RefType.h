#pragma once
// The type of a cited work; it selects the entry pattern of the citation styles.
#include <cstdint>
#include <string_view>

namespace vorn_parse::citation {

class RefType {
public:
    enum Value : std::uint8_t { Article, Book, Chapter, Web, Report, Conference };

    constexpr RefType(Value value = Article) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // Trimmed, ASCII lower-cased word; any unknown word, the empty one included, is Article.
    static RefType from_str_lossy(std::string_view word);

private:
    Value value_;
};

} // namespace vorn_parse::citation
