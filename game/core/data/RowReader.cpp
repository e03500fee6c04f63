/*
 * Turns the fields of one JSON object into typed values and files a message for each one that does
 * not fit. The field reads go through Find, which also notes the name asked for; the value checks
 * then convert or call Fail, which passes the text to the TableFile. RejectUnknownFields compares
 * the row with the noted names, so it has to come after the last read.
 */
#include "game/core/data/RowReader.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace hm {

using nlohmann::json;

std::string Describe(const json& value) {
    // Containers give only their type, which keeps a whole nested row out of the message; null
    // would otherwise read "null null".
    if (value.is_array() || value.is_object() || value.is_null()) return value.type_name();
    return std::string(value.type_name()) + " " + value.dump();
}

std::string FormatNumber(float value) {
    char text[32];
    // Without a format argument the shorter notation wins, so 100000 becomes "1e+05" here, unlike
    // LevelTable::FloatText.
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string FormatNumber(int value) {
    return std::to_string(value);
}

RowReader::RowReader(TableFile& file, const json& row, std::string where)
    : file_(file), row_(row), where_(std::move(where)) {
    // The one message for such a row: Find then returns null silently, so later reads add nothing.
    if (!row_.is_object()) file_.Report(where_, std::string("must be an object, got ") + Describe(row_));
}

bool RowReader::Has(const std::string& field) const {
    // Does not mark the field as read, so a field only tested here still counts as unknown.
    return row_.is_object() && row_.contains(field);
}

void RowReader::Fail(std::string_view field, std::string_view problem) {
    std::string message = "field \"";
    message.append(field).append("\": ").append(problem);
    file_.Report(where_, message);
}

std::optional<int> RowReader::IntAtLeast(const std::string& field, int min) {
    const std::optional<int> value = Int(field);
    // Only reports: a value below min is still returned, so a filled result is not proof of range.
    AtLeast(field, value, min);
    return value;
}

std::optional<float> RowReader::NumberAtLeast(const std::string& field, float min) {
    const std::optional<float> value = Number(field);
    AtLeast(field, value, min);
    return value;
}

const json* RowReader::Find(const std::string& field, bool required) {
    if (!row_.is_object()) return nullptr;
    // Noted before the lookup and the type check, so a field of the wrong type is not reported
    // again as unknown.
    read_.insert(field);
    const auto it = row_.find(field);
    if (it == row_.end()) {
        if (required) Fail(field, "missing");
        return nullptr;
    }
    return &*it;
}

std::optional<int> RowReader::IntValue(const json& value, const std::string& label) {
    if (value.is_number_integer()) {
        // Each signedness is compared in its own type: 18446744073709551615 read as signed would
        // become -1 and pass.
        const bool fits =
            value.is_number_unsigned()
                ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                : value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                      value.get<std::int64_t>() <= std::numeric_limits<int>::max();
        if (!fits) {
            Fail(label, "is too large (got " + value.dump() + ")");
            return std::nullopt;
        }
        return value.get<int>();
    }
    // Written form decides: 3.0 is parsed as a float and rejected, though its value is whole.
    if (value.is_number_float()) {
        Fail(label, "must be a whole number (got " + value.dump() + ")");
        return std::nullopt;
    }
    Fail(label, "must be a whole number, got " + Describe(value));
    return std::nullopt;
}

std::optional<float> RowReader::NumberValue(const json& value, const std::string& label) {
    if (!value.is_number()) {
        Fail(label, "must be a number, got " + Describe(value));
        return std::nullopt;
    }
    // Checked as a double because narrowing an out-of-range value such as 1e39 to float is
    // undefined.
    const double number = value.get<double>();
    if (std::fabs(number) > std::numeric_limits<float>::max()) {
        Fail(label, "is too large (got " + value.dump() + ")");
        return std::nullopt;
    }
    return static_cast<float>(number);
}

std::optional<std::string> RowReader::TextValue(const json& value, const std::string& label) {
    if (!value.is_string()) {
        Fail(label, "must be a text, got " + Describe(value));
        return std::nullopt;
    }
    return value.get<std::string>();
}

std::optional<int> RowReader::Int(const std::string& field) {
    const json* value = Find(field, true);
    return value ? IntValue(*value, field) : std::nullopt;
}

std::optional<float> RowReader::Number(const std::string& field) {
    const json* value = Find(field, true);
    return value ? NumberValue(*value, field) : std::nullopt;
}

std::optional<std::string> RowReader::Text(const std::string& field) {
    const json* value = Find(field, true);
    return value ? TextValue(*value, field) : std::nullopt;
}

std::optional<std::string> RowReader::OptionalText(const std::string& field) {
    // Only a missing field is silent; an explicit null is present and fails as a non-text.
    const json* value = Find(field, false);
    return value ? TextValue(*value, field) : std::nullopt;
}

const json* RowReader::Array(const std::string& field) {
    const json* value = Find(field, true);
    if (value && !value->is_array()) {
        Fail(field, "must be an array, got " + Describe(*value));
        return nullptr;
    }
    return value;
}

const json* RowReader::OptionalArray(const std::string& field) {
    const json* value = Find(field, false);
    // Null comes back both for an absent field, unreported, and for a wrong type, reported.
    if (value && !value->is_array()) {
        Fail(field, "must be an array, got " + Describe(*value));
        return nullptr;
    }
    return value;
}

const json* RowReader::Object(const std::string& field) {
    const json* value = Find(field, true);
    if (value && !value->is_object()) {
        Fail(field, "must be an object, got " + Describe(*value));
        return nullptr;
    }
    return value;
}

void RowReader::RejectUnknownFields() {
    if (!row_.is_object()) return;
    for (const auto& [field, value] : row_.items()) {
        // If "price" is misspelt "prise", the row gets two messages: "price" missing and "prise"
        // unknown.
        if (!read_.count(field)) Fail(field, "unknown field");
    }
}

}  // namespace hm
