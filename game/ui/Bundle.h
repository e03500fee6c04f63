#pragma once

#include <any>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace hm {

// The parameters handed to a full-screen page: values of any kind (bool, int, float, text or an
// object) under string keys. Lookups are strict and throw: a missing key throws
// std::out_of_range, a value of another type than the one asked for throws std::bad_any_cast,
// and adding a key twice throws std::invalid_argument. A page that may be opened without a
// parameter asks IsContainKey first.
class Bundle {
public:
    std::map<std::string, std::any, std::less<>> bundles;

    Bundle() = default;
    template <class T>
    Bundle(std::string key, T&& value) {
        addKey(std::move(key), std::forward<T>(value));
    }

    // A text given as a character array is kept as a std::string.
    template <class T>
    void addKey(std::string key, T&& value) {
        using D = std::decay_t<T>;
        if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>)
            Add(std::move(key), std::any(std::string(value)));
        else
            Add(std::move(key), std::any(std::forward<T>(value)));
    }

    bool getValueBool(std::string_view key) const { return std::any_cast<bool>(At(key)); }
    int getValueInt(std::string_view key) const { return std::any_cast<int>(At(key)); }
    float getValueFloat(std::string_view key) const { return std::any_cast<float>(At(key)); }
    std::string getValueStr(std::string_view key) const { return std::any_cast<std::string>(At(key)); }
    const std::any& getValueObject(std::string_view key) const { return At(key); }

    bool IsContainKey(std::string_view key) const { return bundles.find(key) != bundles.end(); }

private:
    void Add(std::string key, std::any value);
    const std::any& At(std::string_view key) const;
};

}  // namespace hm
