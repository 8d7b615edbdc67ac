// Site widgets: galleries, booking panels, countdowns, access-code gates and opening hours.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vorn-parse/src/blocks/AttrReaders.h"
#include "vorn-parse/src/types/Box.h"
#include "vorn-parse/src/types/Span.h"

namespace vorn_parse {

struct GalleryItem {
    std::string src;  // as written between the parentheses
    std::optional<std::string> caption;
    std::optional<std::string> alt;
    std::optional<std::string> category;
    bool operator==(const GalleryItem&) const = default;
};

struct BookingService {
    std::string name;
    std::optional<std::string> duration;
    std::optional<std::string> price;
    bool operator==(const BookingService&) const = default;
};

struct BookingDay {
    std::string date;  // as written
    std::vector<std::string> slots;
    bool operator==(const BookingDay&) const = default;
};

struct HoursRow {
    std::uint8_t day = 0;  // Sunday 0 … Saturday 6
    std::string label;
    std::optional<std::uint16_t> opens;   // minutes after midnight
    std::optional<std::uint16_t> closes;  // both present or both absent
    std::string text;
    bool operator==(const HoursRow&) const = default;
};

struct Gallery {
    std::vector<GalleryItem> items;
    blocks::PerClassU32 columns;
    Span span;
    bool operator==(const Gallery&) const = default;
};

struct Booking {
    std::optional<std::string> title;
    std::optional<std::string> service_label;
    std::vector<BookingService> services;
    std::vector<BookingDay> days;
    Span span;
    bool operator==(const Booking&) const = default;
};

struct Countdown {
    std::optional<std::string> date;
    std::optional<std::string> label;
    Span span;
    bool operator==(const Countdown&) const = default;
};

// The texts of a gate's form, boxed so that every Block stays small.
struct GateForm {
    std::optional<std::string> field_label;  // attribute "field"
    std::optional<std::string> submit;
    std::optional<std::string> error;
    bool operator==(const GateForm&) const = default;
};

struct Gate {
    std::optional<std::string> title;
    std::optional<std::string> subtitle;
    std::string action;  // where the code is posted; empty when missing or refused
    Box<GateForm> form;  // field_label, submit, error
    Span span;
    bool operator==(const Gate&) const = default;
};

struct Hours {
    std::optional<std::string> title;
    std::optional<std::string> timezone;
    std::vector<HoursRow> rows;
    Span span;
    bool operator==(const Hours&) const = default;
};

}  // namespace vorn_parse
