// A small reader for XML property lists (particle files, physics shape files).
// Any input is safe: nesting is limited and a malformed document just fails.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace eng {

struct PlistValue {
    enum Type { None, Dict, Array, String, Number, Bool, Other };
    Type type = None;
    std::string text;  // strings, numbers as written, dates, data
    bool boolean = false;
    std::vector<std::pair<std::string, PlistValue>> dict;
    std::vector<PlistValue> array;

    // The first entry of a dictionary with that key, or null.
    const PlistValue* find(const std::string& key) const;
    // A finite number written as a number (or as a string holding one).
    bool number(double& out) const;
};

// Parses the document's root value; false when the text is not a readable property list.
bool parsePlist(const std::string& text, PlistValue& root);

}  // namespace eng
