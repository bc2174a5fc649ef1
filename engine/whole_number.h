// Whole-text number parses shared by the store, the script reader and the runners.
#pragma once

#include <charconv>
#include <string_view>
#include <system_error>

namespace eng {

// The whole of s as a T: no blanks, no sign '+', nothing left over (decimal for integers).
template <class T>
bool parseWhole(std::string_view s, T& v) {
    if (s.empty()) return false;
    const char* e = s.data() + s.size();
    auto r = std::from_chars(s.data(), e, v);
    return r.ec == std::errc() && r.ptr == e;
}

}  // namespace eng
