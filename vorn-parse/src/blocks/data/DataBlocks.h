// Data tables, charts, diagrams and figures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorn-parse/src/types/AttrValue.h"
#include "vorn-parse/src/types/Box.h"
#include "vorn-parse/src/types/Span.h"

namespace vorn_parse {

enum class DataFormat : std::uint8_t { Table, Csv, Json };
enum class ChartType : std::uint8_t { Line, Bar, Pie, Area, Scatter, Donut, StackedBar, Radar };

struct ChartSeries {
    std::string name;
    std::vector<double> values;  // one per label
    bool operator==(const ChartSeries&) const = default;
};

struct ChartData {
    std::vector<std::string> labels;
    std::vector<ChartSeries> series;
    bool operator==(const ChartData&) const = default;
};

// The naming and sizing attributes of a data table.
struct DataInfo {
    std::optional<std::string> id;
    std::optional<std::string> caption;
    std::optional<std::string> name;
    std::optional<std::string> source;
    std::optional<std::size_t> row_count;  // attribute "rows"
    std::optional<std::size_t> col_count;  // attribute "cols"
    bool operator==(const DataInfo&) const = default;
};

struct Data {
    std::vector<std::string> headers;
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> total;  // empty when there is no total line
    std::string raw_content;
    bool sortable = false;
    DataFormat format = DataFormat::Table;
    Box<DataInfo> info;  // boxed so that every Block stays small
    Span span;
    bool operator==(const Data&) const = default;
};

struct Chart {
    ChartType chart_type = ChartType::Line;
    std::string source;  // empty when none or refused
    std::optional<std::string> period;
    std::optional<std::string> title;
    std::optional<ChartData> data;
    Span span;
    bool operator==(const Chart&) const = default;
};

struct Diagram {
    std::string diagram_type;  // lower case, empty when none
    std::optional<std::string> title;
    std::string content;
    Span span;
    bool operator==(const Diagram&) const = default;
};

struct Figure {
    std::string src;  // empty when none or refused
    std::optional<std::string> caption;
    std::optional<std::string> alt;
    std::optional<std::string> width;
    Span span;
    bool operator==(const Figure&) const = default;
};

}  // namespace vorn_parse
