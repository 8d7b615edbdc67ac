#pragma once
// A heap-held value with value semantics (copies are deep). Large records sit in a Box so that a
// Block stays small: documents hold many blocks and the scanner moves them around.
#include <memory>
#include <utility>

namespace vorn_parse {

template <typename T>
class Box {
public:
    Box() : value_(std::make_unique<T>()) {}
    Box(T value) : value_(std::make_unique<T>(std::move(value))) {}
    Box(const Box& other) : value_(std::make_unique<T>(*other)) {}
    Box(Box&& other) noexcept : value_(std::move(other.value_)) {}
    Box& operator=(const Box& other)
    {
        if (this != &other) value_ = std::make_unique<T>(*other);
        return *this;
    }
    Box& operator=(Box&& other) noexcept
    {
        value_ = std::move(other.value_);
        return *this;
    }

    // A moved-from Box is refilled on access, so it never hands out a null value.
    T& operator*() { return value_ ? *value_ : *(value_ = std::make_unique<T>()); }
    const T& operator*() const { return value_ ? *value_ : empty(); }
    T* operator->() { return &**this; }
    const T* operator->() const { return &**this; }

    friend bool operator==(const Box& a, const Box& b) { return *a == *b; }

private:
    static const T& empty()
    {
        static const T value{};
        return value;
    }

    std::unique_ptr<T> value_;
};

} // namespace vorn_parse
