#pragma once

#include <string>
#include <string_view>
#include <type_traits>

namespace hm::ui_key {

// The bytes of a value, appended to a key that tells whether an element looks as it did. Values
// go in one by one (numbers, vectors, matrices; never a struct with padding between its fields),
// so equal settings give equal keys.
template <class T>
void Put(std::string& key, const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// A text with its length, so two texts in a row cannot read as another pair.
inline void PutText(std::string& key, std::string_view text) {
    Put(key, text.size());
    key.append(text);
}

}  // namespace hm::ui_key
