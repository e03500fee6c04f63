#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "game/core/data/TableFile.h"

namespace hm {

// How a JSON value reads in a message: its type and, for a scalar, the value as written.
std::string Describe(const nlohmann::json& value);
// A number as a designer would write it: 6 rather than 6.000000, 0.1 rather than 0.100000001.
std::string FormatNumber(float value);
std::string FormatNumber(int value);

// Typed reads of one JSON object of a data file (its top level or one row). A read that fails files
// a message naming the file, the row and the field, and returns nothing, so the caller can go on
// checking the rest of the row.
class RowReader {
public:
    // where names the row in messages, for example "listProduct row 3"; empty for the top level.
    RowReader(TableFile& file, const nlohmann::json& row, std::string where);

    bool isObject() const { return row_.is_object(); }
    const std::string& where() const { return where_; }
    bool Has(const std::string& field) const;

    std::optional<int> Int(const std::string& field);
    std::optional<float> Number(const std::string& field);
    std::optional<std::string> Text(const std::string& field);
    const nlohmann::json* Array(const std::string& field);
    const nlohmann::json* Object(const std::string& field);
    // Absent optional fields are fine; present ones must have the right type.
    std::optional<std::string> OptionalText(const std::string& field);
    const nlohmann::json* OptionalArray(const std::string& field);

    // The same checks on an element of an array; label names it, for example "UINew[2]".
    std::optional<int> IntValue(const nlohmann::json& value, const std::string& label);
    std::optional<float> NumberValue(const nlohmann::json& value, const std::string& label);
    std::optional<std::string> TextValue(const nlohmann::json& value, const std::string& label);

    void Fail(std::string_view field, std::string_view problem);
    // Reports a value below min ("must not be negative" when min is 0); a missing one is not.
    template <class T>
    void AtLeast(const std::string& field, std::optional<T> value, std::type_identity_t<T> min) {
        if (!value || *value >= min) return;
        if (min == 0)
            Fail(field, "must not be negative (got " + FormatNumber(*value) + ")");
        else
            Fail(field, "must be at least " + FormatNumber(min) + " (got " + FormatNumber(*value) + ")");
    }
    // Int or Number, with AtLeast.
    std::optional<int> IntAtLeast(const std::string& field, int min);
    std::optional<float> NumberAtLeast(const std::string& field, float min);
    // Reports every field of the row that no read asked for: a misspelt name would otherwise be
    // dropped without a word.
    void RejectUnknownFields();

private:
    const nlohmann::json* Find(const std::string& field, bool required);

    TableFile& file_;
    const nlohmann::json& row_;
    std::string where_;
    std::set<std::string> read_;
};

}  // namespace hm
