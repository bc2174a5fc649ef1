// The key-value store and its file.
//
// File format, one line each, '\n' after every line:
//   tumblestew-store 1
//   <type> <key> <value>      type b, i, f or s; one record per entry, keys in byte order
//   end <number of records>
// Keys and values are written byte for byte, except that every byte outside '!'..'~' and the
// backslash become \xHH (two hex digits), so a field never holds a blank or a line break.
//
// The journal beside it ("<file>.journal") is two slots of one size (a power of two, at least
// 4 KiB). A slot holds a 32-byte header, numbers little-endian:
//   "tsj1", payload length (4 bytes), sequence number (8), hash of the file's bytes it follows
//   (8), checksum of the header's bytes 4..23 and the payload (8)
// then the payload: the whole store in the file format above. Hashes are 64-bit FNV-1a.
#include "engine/store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

#include "engine/platform.h"
#include "engine/whole_number.h"

namespace eng {

namespace {

const char kHeader[] = "tumblestew-store 1";

bool plain(unsigned char c) { return c >= 0x21 && c <= 0x7e && c != '\\'; }

void escapeInto(std::string& out, const std::string& s) {
    static const char kHex[] = "0123456789abcdef";
    for (unsigned char c : s) {
        if (plain(c)) {
            out.push_back(char(c));
        } else {
            out.push_back('\\');
            out.push_back('x');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool unescape(const char* p, size_t n, std::string& out) {
    out.clear();
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(p[i]);
        if (c == '\\') {
            if (n - i < 4 || p[i + 1] != 'x') return false;
            const int hi = hexDigit(p[i + 2]), lo = hexDigit(p[i + 3]);
            if (hi < 0 || lo < 0) return false;
            out.push_back(char(hi * 16 + lo));
            i += 3;
        } else if (plain(c)) {
            out.push_back(char(c));
        } else {
            return false;  // a raw byte that must have been escaped
        }
    }
    return true;
}

// Whole-text parses: no blanks, no sign '+', nothing left over.
bool parseInt(const std::string& s, int& v) { return parseWhole(s, v); }
bool parseFloat(const std::string& s, float& v) { return parseWhole(s, v); }
bool parseDouble(const std::string& s, double& v) { return parseWhole(s, v); }

bool parseBoolWord(const std::string& s, bool& v) {
    if (s == "true") return v = true, true;
    if (s == "false") return v = false, true;
    return false;
}

std::string floatText(float v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

char typeChar(Store::Type t) {
    switch (t) {
        case Store::Type::Bool: return 'b';
        case Store::Type::Int: return 'i';
        case Store::Type::Float: return 'f';
        case Store::Type::String: break;
    }
    return 's';
}

bool typeOf(char c, Store::Type& t) {
    switch (c) {
        case 'b': t = Store::Type::Bool; return true;
        case 'i': t = Store::Type::Int; return true;
        case 'f': t = Store::Type::Float; return true;
        case 's': t = Store::Type::String; return true;
        default: return false;
    }
}

// The value text as the type writes it.
bool validValue(Store::Type t, const std::string& text) {
    switch (t) {
        case Store::Type::Bool: {
            bool b;
            return parseBoolWord(text, b);
        }
        case Store::Type::Int: {
            int v;
            return parseInt(text, v) && std::to_string(v) == text;
        }
        case Store::Type::Float: {
            float v;
            return parseFloat(text, v);
        }
        case Store::Type::String: return true;
    }
    return false;
}

bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

std::string dirOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Writes data to path atomically: a temporary file beside it, synced, renamed over it.
bool writeAtomically(const std::string& path, const std::string& data) {
    const std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable.
    int dfd = ::open(dirOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

uint64_t fnv1a(const char* p, size_t n, uint64_t h = 14695981039346656037ull) {
    for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<unsigned char>(p[i])) * 1099511628211ull;
    return h;
}
uint64_t fnv1a(const std::string& s) { return fnv1a(s.data(), s.size()); }

void putLE(char* at, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) at[i] = char((v >> (8 * i)) & 0xff);
}
uint64_t getLE(const char* at, int bytes) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint64_t(static_cast<unsigned char>(at[i])) << (8 * i);
    return v;
}

const char kSlotMagic[4] = {'t', 's', 'j', '1'};
constexpr size_t kSlotHeader = 32;
constexpr size_t kLeastSlot = 4096;

std::string journalOf(const std::string& path) { return path + ".journal"; }

// The slot's header and payload for a write of text.
std::string slotRecord(uint64_t seq, uint64_t fileHash, const std::string& text) {
    std::string r(kSlotHeader, '\0');
    std::memcpy(&r[0], kSlotMagic, 4);
    putLE(&r[4], text.size(), 4);
    putLE(&r[8], seq, 8);
    putLE(&r[16], fileHash, 8);
    putLE(&r[24], fnv1a(text.data(), text.size(), fnv1a(r.data() + 4, 20)), 8);
    r += text;
    return r;
}

bool pwriteAll(int fd, const std::string& data, off_t at) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::pwrite(fd, data.data() + done, data.size() - done, at + off_t(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

enum class ReadResult { Missing, Read, Failed };

ReadResult readWhole(const std::string& path, std::string& out) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    if (!S_ISREG(st.st_mode)) return ReadResult::Failed;
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return ReadResult::Failed;
    out.clear();
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return ReadResult::Failed;
        }
        if (n == 0) break;
        out.append(buf, size_t(n));
    }
    ::close(fd);
    return ReadResult::Read;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

std::string Store::serialize(const std::map<std::string, Value>& m) {
    std::string out;
    out.reserve(32 + m.size() * 24);
    out += kHeader;
    out += '\n';
    for (auto& kv : m) {
        out += typeChar(kv.second.type);
        out += ' ';
        escapeInto(out, kv.first);
        out += ' ';
        escapeInto(out, kv.second.text);
        out += '\n';
    }
    out += "end ";
    out += std::to_string(m.size());
    out += '\n';
    return out;
}

bool Store::parse(const std::string& data, std::map<std::string, Value>& out) {
    std::map<std::string, Value> m;
    const size_t n = data.size();
    size_t pos = 0;
    auto nextLine = [&](const char*& p, size_t& len) -> bool {
        if (pos >= n) return false;
        size_t end = data.find('\n', pos);
        if (end == std::string::npos) return false;  // every line ends with '\n'
        p = data.data() + pos;
        len = end - pos;
        pos = end + 1;
        return true;
    };
    const char* p;
    size_t len;
    if (!nextLine(p, len) || std::string(p, len) != kHeader) return false;
    std::string key, text;
    for (;;) {
        if (!nextLine(p, len)) return false;  // no end line: truncated
        if (len >= 4 && std::memcmp(p, "end ", 4) == 0) {
            int count;
            std::string num(p + 4, len - 4);
            if (!parseInt(num, count) || std::to_string(count) != num || size_t(count) != m.size()) return false;
            return pos == n && (out.swap(m), true);  // nothing may follow the end line
        }
        Type t;
        if (len < 3 || !typeOf(p[0], t) || p[1] != ' ') return false;
        const char* k = p + 2;
        const char* sep = static_cast<const char*>(std::memchr(k, ' ', len - 2));
        if (!sep) return false;
        const char* v = sep + 1;
        const size_t vlen = size_t(p + len - v);
        if (std::memchr(v, ' ', vlen)) return false;
        if (!unescape(k, size_t(sep - k), key) || !unescape(v, vlen, text)) return false;
        if (!validValue(t, text)) return false;
        if (!m.emplace(key, Value{t, text}).second) return false;  // duplicate key
    }
}

// ---------------------------------------------------------------------------------------------

const Store::Value* Store::find(const std::string& key) const {
    auto it = map_.find(key);
    return it == map_.end() ? nullptr : &it->second;
}

bool Store::getBoolForKey(const std::string& key, bool def) const {
    const Value* v = find(key);
    if (!v) return def;
    bool b;
    if (parseBoolWord(v->text, b)) return b;
    double d;
    if (parseDouble(v->text, d)) return d != 0;
    return def;
}

int Store::getIntegerForKey(const std::string& key, int def) const {
    const Value* v = find(key);
    if (!v) return def;
    int i;
    if (parseInt(v->text, i)) return i;
    double d;
    if (parseDouble(v->text, d)) {
        if (std::isnan(d)) return def;
        d = std::trunc(d);
        if (d >= double(INT_MAX)) return INT_MAX;
        if (d <= double(INT_MIN)) return INT_MIN;
        return int(d);
    }
    bool b;
    if (parseBoolWord(v->text, b)) return b ? 1 : 0;
    return def;
}

float Store::getFloatForKey(const std::string& key, float def) const {
    const Value* v = find(key);
    if (!v) return def;
    float f;
    if (parseFloat(v->text, f)) return f;
    double d;
    if (parseDouble(v->text, d)) return float(d);  // out of float range: +-inf
    bool b;
    if (parseBoolWord(v->text, b)) return b ? 1.0f : 0.0f;
    return def;
}

std::string Store::getStringForKey(const std::string& key, const std::string& def) const {
    const Value* v = find(key);
    return v ? v->text : def;
}

void Store::setBoolForKey(const std::string& key, bool v) { set(key, Type::Bool, v ? "true" : "false"); }

void Store::setIntegerForKey(const std::string& key, int v) { set(key, Type::Int, std::to_string(v)); }

void Store::setFloatForKey(const std::string& key, float v) { set(key, Type::Float, floatText(v)); }

void Store::setStringForKey(const std::string& key, const std::string& v) { set(key, Type::String, v); }

void Store::set(const std::string& key, Type t, std::string text) {
    auto it = map_.find(key);
    if (it != map_.end()) {
        if (it->second.type == t && it->second.text == text) return;
        it->second.type = t;
        it->second.text = std::move(text);
    } else {
        map_.emplace(key, Value{t, std::move(text)});
    }
    dirty_ = true;
}

void Store::erase(const std::string& key) {
    if (map_.erase(key)) dirty_ = true;
}

void Store::flush() {
    if (!dirty_ || holds_ > 0) return;
    if (!backend_ || map_ == saved_) {  // in memory, or changed and changed back
        dirty_ = false;
        return;
    }
    if (backend_->save(map_)) {
        saved_ = map_;
        dirty_ = false;
        writeFailed_ = false;
        ++writes_;
    } else if (!writeFailed_) {
        // Stays dirty, so the next frame tries again; reported once per run of failures.
        writeFailed_ = true;
        log("store: cannot write %s", backend_->path().c_str());
    }
}

namespace {
const std::string kNoPath;
}

const std::string& StoreBackend::path() const { return kNoPath; }

const std::string& Store::path() const { return backend_ ? backend_->path() : kNoPath; }

void Store::setBackend(std::unique_ptr<StoreBackend> b) {
    map_.clear();
    dirty_ = false;
    writeFailed_ = false;
    backend_ = std::move(b);
    if (backend_) backend_->load(map_);
    saved_ = map_;
}

void Store::open(const std::string& path) {
    setBackend(path.empty() ? nullptr : std::make_unique<FileStoreBackend>(path));
}

FileStoreBackend::~FileStoreBackend() {
    if (journal_ >= 0) ::close(journal_);
}

bool FileStoreBackend::save(const std::map<std::string, Store::Value>& entries) {
    if (path_.empty()) return true;  // kept in memory
    std::string text = Store::serialize(entries);
    if (haveFile_) return saveToJournal(text);
    // No file yet: make it, and drop a journal of an earlier file first, which must not come to
    // follow this one.
    if (journal_ >= 0) ::close(journal_);
    journal_ = -1;
    slot_ = 0;
    ::unlink(journalOf(path_).c_str());
    if (!writeAtomically(path_, text)) return false;
    haveFile_ = true;
    fileHash_ = fnv1a(text);
    written_.clear();
    return true;
}

bool FileStoreBackend::saveToJournal(const std::string& text) {
    const std::string record = slotRecord(nextSeq_, fileHash_, text);
    if (journal_ < 0 && slot_ >= record.size())
        journal_ = ::open(journalOf(path_).c_str(), O_RDWR | O_CLOEXEC);
    if (journal_ >= 0 && slot_ >= record.size()) {
        // In place over the older slot: a torn write leaves the newer one.
        if (!pwriteAll(journal_, record, off_t((nextSeq_ & 1) * slot_)) || ::fdatasync(journal_) != 0)
            return false;
    } else {
        // A new journal, or a bigger one, made whole and renamed over the old.
        size_t slot = kLeastSlot;
        while (slot < 2 * record.size()) slot *= 2;
        std::string image(2 * slot, '\0');
        image.replace((nextSeq_ & 1) * slot, record.size(), record);
        if (journal_ >= 0) ::close(journal_);
        journal_ = -1;
        if (!writeAtomically(journalOf(path_), image)) {
            slot_ = 0;
            return false;
        }
        slot_ = slot;
        journal_ = ::open(journalOf(path_).c_str(), O_RDWR | O_CLOEXEC);
    }
    ++nextSeq_;
    written_ = text;
    return true;
}

void FileStoreBackend::readJournal(uint64_t fileHash, std::string& newest) {
    newest.clear();
    slot_ = 0;
    std::string data;
    if (readWhole(journalOf(path_), data) != ReadResult::Read) return;
    const size_t slot = data.size() / 2;
    if (data.size() % 2 != 0 || slot < kLeastSlot || (slot & (slot - 1)) != 0) return;
    slot_ = slot;
    const char* best = nullptr;
    uint64_t bestSeq = 0;
    for (size_t at = 0; at < data.size(); at += slot) {
        const char* p = data.data() + at;
        if (std::memcmp(p, kSlotMagic, 4) != 0) continue;
        const size_t len = size_t(getLE(p + 4, 4));
        if (len > slot - kSlotHeader) continue;
        if (getLE(p + 24, 8) != fnv1a(p + kSlotHeader, len, fnv1a(p + 4, 20))) continue;  // torn
        const uint64_t seq = getLE(p + 8, 8);
        if (!best || seq > bestSeq) best = p, bestSeq = seq;
    }
    if (!best) return;
    nextSeq_ = bestSeq + 1;
    // Only the newest write counts, and only over the file it followed.
    if (getLE(best + 16, 8) == fileHash) newest.assign(best + kSlotHeader, size_t(getLE(best + 4, 4)));
}

void FileStoreBackend::remove(const std::string& path) {
    ::unlink(path.c_str());
    ::unlink(journalOf(path).c_str());
}

void FileStoreBackend::close() {
    if (!path_.empty() && haveFile_ && !written_.empty() && writeAtomically(path_, written_)) {
        fileHash_ = fnv1a(written_);
        written_.clear();
    }
    if (journal_ >= 0) ::close(journal_);
    journal_ = -1;
}

void FileStoreBackend::load(std::map<std::string, Store::Value>& out) {
    out.clear();
    haveFile_ = false;
    written_.clear();
    if (path_.empty()) return;
    const std::string path = path_;
    std::string data;
    ReadResult r = readWhole(path, data);
    if (r == ReadResult::Missing) return;
    if (r == ReadResult::Failed) {
        // Unreadable is not damaged: leave the file alone and keep this run's store in memory.
        log("store: cannot read %s; the store stays in memory", path.c_str());
        path_.clear();
        return;
    }
    if (Store::parse(data, out)) {
        haveFile_ = true;
        fileHash_ = fnv1a(data);
        std::string newest;
        readJournal(fileHash_, newest);
        std::map<std::string, Store::Value> later;
        if (!newest.empty() && Store::parse(newest, later)) {
            out.swap(later);
            written_ = std::move(newest);  // the file catches up at close()
        }
        return;
    }
    out.clear();
    const std::string kept = path + ".damaged";
    if (::rename(path.c_str(), kept.c_str()) == 0) {
        log("store: damaged file %s kept as %s", path.c_str(), kept.c_str());
    } else {
        // Not movable: keep it where it is and keep the store in memory, so it is not overwritten.
        log("store: damaged file %s kept as %s (not movable; the store stays in memory)", path.c_str(),
            path.c_str());
        path_.clear();
    }
}

void Store::close() {
    if (backend_) backend_->close();
}

void Store::reset() {
    map_.clear();
    saved_.clear();
    holds_ = 0;
    backend_.reset();
    dirty_ = false;
    writeFailed_ = false;
    writes_ = 0;
}

}  // namespace eng
