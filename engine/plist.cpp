/*
 * Turns XML property list text into a tree of PlistValue nodes by recursive descent, without
 * building a token list first. parsePlist steps over the plist wrapper and hands the first other
 * tag to Reader::value, which calls itself for the children of dicts and arrays. These steps share
 * one cursor, so each must leave it just past the tag or text it consumed. A failure at any depth
 * returns false through every level, and root may then hold the part read so far. Numbers stay as
 * text until PlistValue::number converts them.
 */
#include "engine/plist.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace eng {

namespace {

// Bounds the recursion, and so the stack: the root is at depth 0, a value at depth 64 is still
// read, and one at 65 fails the whole parse.
constexpr int kMaxDepth = 64;

struct Tag {
    std::string name;
    bool close = false;
    bool selfClosing = false;
};

// Works in one pass and does not rescan its output, so "&amp;lt;" becomes "&lt;" and not "<". Any
// other use of '&', numeric references included, is kept as written.
std::string decodeEntities(const std::string& s) {
    if (s.find('&') == std::string::npos) return s;
    static const struct { const char* ent; char c; } kEnt[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        bool done = false;
        if (s[i] == '&') {
            for (const auto& e : kEnt) {
                const size_t n = std::strlen(e.ent);
                if (s.compare(i, n, e.ent) == 0) {
                    out += e.c;
                    i += n;
                    done = true;
                    break;
                }
            }
        }
        if (!done) out += s[i++];
    }
    return out;
}

class Reader {
public:
    explicit Reader(const std::string& s) : s_(s) {}

    // The next tag, skipping text, comments, declarations and processing instructions.
    bool nextTag(Tag& t) {
        for (;;) {
            const size_t lt = s_.find('<', pos_);
            if (lt == std::string::npos) return false;
            // A comment may hold '>' or whole tags, so it is skipped to its own end marker and not
            // to the next '>'.
            if (s_.compare(lt, 4, "<!--") == 0) {
                const size_t e = s_.find("-->", lt + 4);
                if (e == std::string::npos) return false;
                pos_ = e + 3;
                continue;
            }
            const size_t gt = s_.find('>', lt);
            if (gt == std::string::npos) return false;
            pos_ = gt + 1;
            if (lt + 1 < s_.size() && (s_[lt + 1] == '?' || s_[lt + 1] == '!')) continue;
            size_t b = lt + 1, e = gt;
            t.close = b < e && s_[b] == '/';
            if (t.close) ++b;
            // The e > b test keeps the slash of "</>" from counting twice. For "<true />" the last
            // slash is dropped here and the name scan stops at the blank, leaving "true".
            t.selfClosing = e > b && s_[e - 1] == '/';
            if (t.selfClosing) --e;
            size_t n = b;
            while (n < e && s_[n] != ' ' && s_[n] != '\t' && s_[n] != '\r' && s_[n] != '\n') ++n;
            t.name.assign(s_, b, n - b);
            return true;
        }
    }

    // The text up to the closing tag of name; the cursor moves past it.
    bool textUntilClose(const std::string& name, std::string& out) {
        const std::string close = "</" + name;
        const size_t e = s_.find(close, pos_);
        if (e == std::string::npos) return false;
        const size_t gt = s_.find('>', e);
        if (gt == std::string::npos) return false;
        // Decoding comes after the cut, so an escaped '<' in the text cannot be taken for the
        // closing tag.
        out = decodeEntities(s_.substr(pos_, e - pos_));
        pos_ = gt + 1;
        return true;
    }

    // Expects open to be consumed already and v to be fresh, since children are appended to it. On
    // success the cursor is past the end of the value.
    bool value(const Tag& open, PlistValue& v, int depth) {
        if (depth > kMaxDepth || open.close) return false;
        const std::string& n = open.name;
        if (n == "dict") {
            v.type = PlistValue::Dict;
            if (open.selfClosing) return true;
            Tag t;
            while (nextTag(t)) {
                if (t.close) return t.name == "dict";
                if (t.name != "key") return false;
                std::string key;
                if (t.selfClosing) key.clear();
                else if (!textUntilClose("key", key)) return false;
                Tag vt;
                if (!nextTag(vt)) return false;
                // The entry goes in first so that its value is built in place. The recursion grows
                // only vectors inside that entry, so the reference to it stays valid. Repeated
                // keys are all kept.
                v.dict.emplace_back(key, PlistValue());
                if (!value(vt, v.dict.back().second, depth + 1)) return false;
            }
            return false;
        }
        if (n == "array") {
            v.type = PlistValue::Array;
            if (open.selfClosing) return true;
            Tag t;
            while (nextTag(t)) {
                if (t.close) return t.name == "array";
                v.array.emplace_back();
                if (!value(t, v.array.back(), depth + 1)) return false;
            }
            return false;
        }
        if (n == "true" || n == "false") {
            v.type = PlistValue::Bool;
            v.boolean = n == "true";
            std::string ignored;
            return open.selfClosing || textUntilClose(n, ignored);
        }
        if (n == "string" || n == "real" || n == "integer" || n == "date" || n == "data") {
            v.type = n == "string" ? PlistValue::String
                     : (n == "real" || n == "integer") ? PlistValue::Number
                                                       : PlistValue::Other;
            return open.selfClosing || textUntilClose(n, v.text);
        }
        return false;
    }

private:
    // A reference, not a copy: the text must outlive the Reader.
    const std::string& s_;
    size_t pos_ = 0;
};

}  // namespace

const PlistValue* PlistValue::find(const std::string& key) const {
    for (const auto& e : dict)
        if (e.first == key) return &e.second;
    return nullptr;
}

bool PlistValue::number(double& out) const {
    if (type != Number && type != String) return false;
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    size_t b = 0, e = text.size();
    while (b < e && blank(text[b])) ++b;
    while (e > b && blank(text[e - 1])) --e;
    if (b == e) return false;
    const std::string t = text.substr(b, e - b);
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    // The end test rejects leftovers such as "12px"; the finite test rejects "inf", "nan" and
    // overflow such as "1e999". On failure out is untouched.
    if (end != t.c_str() + t.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool parsePlist(const std::string& text, PlistValue& root) {
    root = PlistValue();
    Reader r(text);
    Tag t;
    while (r.nextTag(t)) {
        if (t.name == "plist") {
            if (t.close) return false;
            continue;
        }
        // Nothing after the root value is read, so a missing closing plist tag does not fail the
        // parse.
        return r.value(t, root, 0);
    }
    return false;
}

}  // namespace eng
