// Files and the package manifest, logs, the random source, the URL opener, the main-thread
// queue, the application delegate and the JNI helper.
#include "engine/platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/engine.h"

namespace eng {

namespace {

// Frame 0 is reported while there is no engine, so logging works before it exists.
uint64_t currentFrame() {
    Engine* e = Engine::get();
    return e ? e->frame() : 0;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// A plain decimal number: digits with an optional fraction (no sign, no exponent).
bool parsePlainNumber(std::string_view s, double& out) {
    size_t i = 0, digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    }
    // The digits on both sides of the point are counted together, so "5." and ".5" pass while "."
    // and "5x" do not.
    if (digits == 0 || i != s.size()) return false;
    // Up to 15 digits are a whole number and a power of ten, both exact in a double, so their
    // quotient is the correctly rounded value strtod gives.
    if (digits <= 15) {
        // "1.25" gives whole = 125 and scale = 100, hence 1.25.
        double whole = 0, scale = 1;
        bool after = false;
        for (char c : s) {
            if (c == '.') {
                after = true;
                continue;
            }
            whole = whole * 10 + double(c - '0');
            if (after) scale *= 10;
        }
        out = whole / scale;
        return true;
    }
    // The digits are copied out: the view need not end where the number does.
    char buf[64];
    if (s.size() < sizeof buf) {
        std::memcpy(buf, s.data(), s.size());
        buf[s.size()] = 0;
        out = std::strtod(buf, nullptr);
    } else {
        out = std::strtod(std::string(s).c_str(), nullptr);
    }
    // A very long run of digits can overflow to infinity, which is refused.
    return std::isfinite(out);
}

// Opens a regular file for reading without blocking on a fifo or a device.
int openRegular(const std::string& path, struct stat& st) {
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    // The path may have been replaced between stat and open, so the opened descriptor itself is
    // checked again. st then describes the file that will be read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads up to limit bytes; *whole tells whether that was the entire file.
bool readFile(const std::string& path, std::string& out, size_t limit, bool* whole) {
    struct stat st;
    int fd = openRegular(path, st);
    if (fd < 0) return false;
    out.clear();
    // The reported size just sets the reservation. The loop below reads to the end or the limit,
    // so a file that changes size meanwhile is still handled.
    const size_t want = st.st_size > 0 ? std::min(size_t(st.st_size), limit) : 0;
    out.reserve(want);
    char buf[16384];
    bool ok = true;
    while (out.size() < limit) {
        const size_t n = std::min(sizeof buf, limit - out.size());
        ssize_t r = ::read(fd, buf, n);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) {
            ok = false;
            break;
        }
        if (r == 0) break;
        out.append(buf, size_t(r));
    }
    // One more byte is tried after the loop: a file of exactly limit bytes counts as whole, a
    // longer one does not. When reading failed, *whole is left untouched.
    if (ok && whole) {
        char probe;
        ssize_t r;
        do r = ::read(fd, &probe, 1);
        while (r < 0 && errno == EINTR);
        *whole = r == 0;
    }
    ::close(fd);
    return ok;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Files
// ---------------------------------------------------------------------------------------------

void Files::setResourcesDir(const std::string& dir) { dir_ = dir; }

// A file over 16 MiB is refused rather than cut short, and on failure the current table stays in
// use. Bad lines are skipped and logged without failing the load.
bool Files::loadManifest(const std::string& path) {
    std::string text;
    bool whole = false;
    if (!readFile(path, text, 16u << 20, &whole) || !whole) return false;
    int bad = 0;
    useTable(parseTable(std::move(text), &bad));
    if (bad > 0) log("manifest: %d bad line(s) skipped in %s", bad, path.c_str());
    return true;
}

namespace {
// FNV-1a over the name's bytes.
uint32_t nameHash(std::string_view s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}
}  // namespace

// Sizes the index to a power of two with at least twice n slots: n = 20 gives 64. The power of two
// lets a mask replace the modulo, and the spare slots guarantee that probing meets an empty one.
// Call it before add(), with n no smaller than the number of rows to come.
void Files::ManifestTable::reserve(size_t n) {
    rows.reserve(n);
    size_t slots = 16;
    while (slots < 2 * n) slots *= 2;
    index.assign(slots, 0);
}

// Open addressing with linear probing. The name must already be in text, because the row holds
// just its offset and length.
void Files::ManifestTable::add(ManifestRow r) {
    const size_t mask = index.size() - 1;
    const std::string_view n = std::string_view(text).substr(r.at, r.length);
    for (size_t i = nameHash(n) & mask;; i = (i + 1) & mask) {
        if (index[i] == 0) {
            rows.push_back(r);
            // Stored as row number plus one, since 0 marks an empty slot.
            index[i] = uint32_t(rows.size());
            return;
        }
        ManifestRow& there = rows[index[i] - 1];
        if (name(there) == n) {  // listed again: the later line stays
            there = r;
            return;
        }
    }
}

const Files::ManifestRow* Files::ManifestTable::find(std::string_view n) const {
    // A default-made table, such as the one reset() installs, has no slots and so no valid mask.
    if (index.empty()) return nullptr;
    const size_t mask = index.size() - 1;
    for (size_t i = nameHash(n) & mask;; i = (i + 1) & mask) {
        // The first empty slot proves absence, because rows are never removed and leave no gaps in
        // a probe chain.
        if (index[i] == 0) return nullptr;
        const ManifestRow& r = rows[index[i] - 1];
        if (name(r) == n) return &r;
    }
}

Files::ManifestTable Files::parseTable(std::string text, int* badLines) {
    ManifestTable t;
    t.text = std::move(text);
    const std::string_view all(t.text);
    int bad = 0;
    // Newlines plus one is an upper bound on the rows; blank, comment and bad lines merely leave
    // room unused.
    t.reserve(size_t(std::count(all.begin(), all.end(), '\n')) + 1);
    size_t pos = 0;
    while (pos < all.size()) {
        size_t end = all.find('\n', pos);
        if (end == std::string_view::npos) end = all.size();
        std::string_view line = all.substr(pos, end - pos);
        pos = end + 1;

        // The carriage return goes first: isBlank() does not cover it, so it would shield the
        // blanks before it.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        while (!line.empty() && isBlank(line.front())) line.remove_prefix(1);
        while (!line.empty() && isBlank(line.back())) line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;

        // Peel up to two plain numbers off the end; the rest, blanks inside kept, is the name.
        double numbers[2] = {0, 0};
        // "a b.png 64 32" peels 32, then 64, leaving the name "a b.png" and a size of 64 x 32. A
        // third number stays in the name: "x 1 2 3" is "x 1" with size 2 x 3.
        int count = 0;
        while (count < 2) {
            size_t cut = line.size();
            while (cut > 0 && !isBlank(line[cut - 1])) --cut;
            if (cut == 0) break;  // the last token is the name itself
            double v;
            if (!parsePlainNumber(line.substr(cut), v)) break;
            numbers[1] = numbers[0];  // the earlier number comes first
            numbers[0] = v;
            ++count;
            size_t n = cut;
            while (n > 0 && isBlank(line[n - 1])) --n;
            line = line.substr(0, n);
        }
        // Names end up in C path calls, which would stop at an embedded NUL and reach a different
        // file.
        if (line.find('\0') != std::string_view::npos) {
            ++bad;
            continue;
        }
        ManifestEntry entry;
        if (count == 2) {
            if (numbers[0] > 1e6 || numbers[1] > 1e6) {
                ++bad;
                continue;
            }
            entry.size = Size(float(numbers[0]), float(numbers[1]));
        } else if (count == 1) {
            entry.seconds = numbers[0];
        }
        // An offset is stored rather than a view, because moving the table can relocate the
        // characters of a short text.
        t.add({size_t(line.data() - all.data()), line.size(), entry});
    }
    if (badLines) *badLines = bad;
    return t;
}

// The single place where the table is replaced. The map built from the old one is dropped, and the
// new revision tells caches such as ParticleFiles to start over.
void Files::useTable(ManifestTable t) {
    manifest_ = std::move(t);
    manifestMap_.reset();
    ++manifestRevision_;
}

std::map<std::string, Files::ManifestEntry> Files::parseManifest(const std::string& text, int* badLines) {
    std::map<std::string, ManifestEntry> out;
    const ManifestTable t = parseTable(text, badLines);
    for (const ManifestRow& r : t.rows) out.emplace(std::string(t.name(r)), r.entry);
    return out;
}

void Files::setManifest(const std::map<std::string, ManifestEntry>& m) {
    ManifestTable t;
    t.reserve(m.size());
    for (const auto& kv : m) {
        // Names are packed without separators, so the offset is taken before appending, and the
        // text is appended before add() hashes it.
        const size_t at = t.text.size();
        t.text += kv.first;
        t.add({at, kv.first.size(), kv.second});
    }
    useTable(std::move(t));
}

// The map is built on first request and kept until the next useTable(), which also ends the life
// of the returned reference.
const std::map<std::string, Files::ManifestEntry>& Files::manifest() const {
    if (!manifestMap_) {
        manifestMap_.emplace();
        for (const ManifestRow& r : manifest_.rows) manifestMap_->emplace(std::string(manifest_.name(r)), r.entry);
    }
    return *manifestMap_;
}

// The pointer leads into the table's rows and is valid until the table is replaced.
const Files::ManifestEntry* Files::manifestEntry(std::string_view name) const {
    const ManifestRow* r = manifest_.find(name);
    return r ? &r->entry : nullptr;
}

// A listed name exists even when the disk has no such file, so true does not promise that
// readBytes() works. Absolute paths bypass the manifest.
bool Files::fileExists(const std::string& name) const {
    if (name.empty()) return false;
    if (name[0] != '/' && manifestEntry(name)) return true;
    return isRegularFile(fullPath(name));
}

bool Files::isRegularFile(const std::string& path) {
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    return ::access(path.c_str(), R_OK) == 0;
}

std::string Files::fullPath(const std::string& name) const {
    if (!name.empty() && name[0] == '/') return name;
    if (dir_.empty()) return name;
    if (dir_.back() == '/') return dir_ + name;
    return dir_ + "/" + name;
}

// All or nothing: a file longer than limit fails, and out changes just on success.
bool Files::readBytes(const std::string& name, std::string& out, size_t limit) const {
    if (name.empty()) return false;
    bool whole = false;
    std::string data;
    if (!readFile(fullPath(name), data, limit, &whole) || !whole) return false;
    out.swap(data);
    return true;
}

// Remembers names that nothing can answer for: not listed, no size in sizes_, not on disk. A file
// found on disk is not remembered, so it is checked again next time.
void Files::noteAsked(const std::string& name) const {
    if (name.empty() || manifestEntry(name) || sizes_.count(name) || missing_.count(name)) return;
    if (!isRegularFile(fullPath(name))) missing_.insert(name);
}

// Sources in order of precedence: sizes_, the manifest, the PNG header on disk, then the default
// square. A manifest entry without a size falls through to the file.
Size Files::pictureSize(const std::string& name) const {
    auto s = sizes_.find(name);
    if (s != sizes_.end()) return s->second;
    const ManifestEntry* m = manifestEntry(name);
    if (m && m->size) return *m->size;
    noteAsked(name);
    if (!name.empty()) {
        std::string head;
        int w, h;
        // The start of the file is enough, as pngSize() needs 24 bytes, so whether more follows is
        // not asked.
        if (readFile(fullPath(name), head, 33, nullptr) && pngSize(head, w, h)) return Size(float(w), float(h));
    }
    return Size(kDefaultPicture, kDefaultPicture);
}

// Checks the signature and that IHDR comes first, then reads big-endian width at byte 16 and
// height at byte 20; 00 00 01 00 is 256. On false, w and h are unchanged.
bool Files::pngSize(const std::string& bytes, int& w, int& h) {
    static const unsigned char kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    static const unsigned char kIhdr[8] = {0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    if (bytes.size() < 24) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    if (std::memcmp(p, kSig, 8) != 0 || std::memcmp(p + 8, kIhdr, 8) != 0) return false;
    auto be32 = [](const unsigned char* q) {
        return (uint32_t(q[0]) << 24) | (uint32_t(q[1]) << 16) | (uint32_t(q[2]) << 8) | uint32_t(q[3]);
    };
    const uint32_t pw = be32(p + 16), ph = be32(p + 20);
    // Zero and values above 2^31 - 1 are not allowed by the format.
    if (pw == 0 || ph == 0 || pw > 0x7fffffffu || ph > 0x7fffffffu) return false;
    w = int(pw);
    h = int(ph);
    return true;
}

// The length comes from the manifest alone; the sound file is not opened, and an unlisted one
// counts as 1 second.
double Files::soundLength(const std::string& name) const {
    const ManifestEntry* m = manifestEntry(name);
    if (m && m->seconds) return *m->seconds;
    noteAsked(name);
    return 1.0;
}

void Files::reset() {
    dir_ = "resources";
    // Going through useTable() raises the revision instead of resetting it, so caches filled
    // earlier notice the change.
    useTable({});
    sizes_.clear();
    missing_.clear();
}

// ---------------------------------------------------------------------------------------------
// Logs
// ---------------------------------------------------------------------------------------------

namespace {

std::string vformat(const char* fmt, va_list ap) {
    char buf[512];
    va_list copy;
    // The first vsnprintf uses up its argument list, and a long text needs a second pass, so that
    // pass keeps the original.
    va_copy(copy, ap);
    int n = std::vsnprintf(buf, sizeof buf, fmt, copy);
    va_end(copy);
    if (n < 0) return std::string();
    // n excludes the terminator: 511 characters fit the buffer, 512 do not and take the longer
    // path.
    if (size_t(n) < sizeof buf) return std::string(buf, size_t(n));
    std::string s(size_t(n) + 1, '\0');
    std::vsnprintf(&s[0], s.size(), fmt, ap);
    s.resize(size_t(n));
    return s;
}

// One entry per line of text; a final newline does not make an empty line.
template <class F>
void eachLine(const std::string& text, F&& fn) {
    size_t pos = 0;
    // The body runs at least once, so an empty text gives one empty entry. "a\n\nb" gives "a", an
    // empty line and "b".
    do {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        fn(text.substr(pos, end - pos));
        pos = end + 1;
    } while (pos < text.size());
}

char priorityLetter(int p) {
    static const char kLetters[] = "??VDIWEF";
    // Priority 3 gives 'D'; 0, 1 and values outside the table give '?'.
    return p >= 0 && p < 8 ? kLetters[p] : '?';
}

}  // namespace

void log(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::string text = vformat(fmt, ap);
    va_end(ap);
    Logs* logs = Logs::getInstance();
    const uint64_t frame = currentFrame();
    eachLine(text, [&](std::string line) {
        // The echo comes first because the next statement moves the line away.
        if (logs->echo) logs->echo(line);
        logs->engine.push_back(LogLine{frame, std::move(line)});
    });
}

void androidLog(int priority, const char* tag, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::string text = vformat(fmt, ap);
    va_end(ap);
    Logs* logs = Logs::getInstance();
    const std::string t = tag ? tag : "";
    const uint64_t frame = currentFrame();
    eachLine(text, [&](std::string line) {
        // The prefix, as in "D/tag: text", goes to the echo alone; the stored entry keeps
        // priority, tag and bare text apart.
        if (logs->echo) logs->echo(std::string(1, priorityLetter(priority)) + "/" + t + ": " + line);
        logs->android.push_back(AndroidLogLine{frame, priority, t, std::move(line)});
    });
}

// Searches the engine log one line at a time, so text containing a newline is not found, nor is
// anything from androidLog().
bool Logs::contains(const std::string& text) const {
    for (const LogLine& l : engine)
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}

// The request is recorded and echoed; nothing is launched.
void openURL(const std::string& url) {
    Logs* logs = Logs::getInstance();
    if (logs->echo) logs->echo("open URL " + url);
    logs->urls.push_back(LogLine{currentFrame(), url});
}

// ---------------------------------------------------------------------------------------------
// Random: PCG32 (XSH RR) on one fixed stream
// ---------------------------------------------------------------------------------------------

namespace {
constexpr uint64_t kPcgMul = 6364136223846793005ULL;
constexpr uint64_t kPcgInc = 1442695040888963407ULL;
}  // namespace

void Random::seed(uint64_t s) {
    state_ = 0;
    state_ = state_ * kPcgMul + kPcgInc;
    state_ += s;
    state_ = state_ * kPcgMul + kPcgInc;
    // Queued values would otherwise come out ahead of the new sequence, and the seed alone would
    // not determine the results.
    queued_.clear();
    draws_ = 0;
}

uint32_t Random::next32() {
    ++draws_;
    // A queued value is returned as it is and leaves state_ alone, so the generator later
    // continues where it stood. It still counts as a draw.
    if (!queued_.empty()) {
        uint32_t v = queued_.front();
        queued_.erase(queued_.begin());
        return v;
    }
    const uint64_t old = state_;
    state_ = old * kPcgMul + kPcgInc;
    const uint32_t xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
    const uint32_t rot = uint32_t(old >> 59u);
    // A rotation right by rot. The mask turns the left shift into 0 when rot is 0, since shifting
    // 32 bits by 32 is undefined.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

// Both ends are included, and one draw is used even when they are equal. For 1 to 6 the span is 6,
// and a draw of 20 gives 1 + 20 % 6 = 3. The 64-bit arithmetic holds the full int range, whose
// span is 2^32.
int Random::rangeInt(int lo, int hi) {
    if (lo > hi) std::swap(lo, hi);
    const uint64_t span = uint64_t(int64_t(hi) - int64_t(lo)) + 1;
    const uint32_t v = next32();
    return int(int64_t(lo) + int64_t(uint64_t(v) % span));
}

// Dividing by 2^32 - 1 makes both 0 and 1 possible results.
float Random::next01() { return float(double(next32()) / 4294967295.0); }

void Random::queue(std::vector<uint32_t> values) { queued_.insert(queued_.end(), values.begin(), values.end()); }

// ---------------------------------------------------------------------------------------------
// Main-thread queue. Two buffers swapped under the lock, so a steady frame allocates nothing.
// ---------------------------------------------------------------------------------------------

namespace {
std::mutex gQueueMutex;
std::vector<std::function<void()>> gPosted;
std::vector<std::function<void()>> gRunning;
// Guarded by the mutex together with gPosted. While it is true, gRunning belongs to the drain that
// set it and is used without the lock.
bool gDraining = false;
}  // namespace

void runOnMainThread(std::function<void()> fn) {
    // Calling an empty function would throw in the middle of a drain.
    if (!fn) return;
    std::lock_guard<std::mutex> lock(gQueueMutex);
    gPosted.push_back(std::move(fn));
}

size_t drainMainThreadQueue() {
    {
        std::lock_guard<std::mutex> lock(gQueueMutex);
        // A drain started from inside a running callback returns 0 here, so it cannot swap the
        // vector being walked.
        if (gPosted.empty() || gDraining) return 0;
        gRunning.swap(gPosted);
        gDraining = true;
    }
    // Work posted by this work runs in the next drain.
    const size_t n = gRunning.size();
    // Run without the lock, so that a callback can call runOnMainThread(); the mutex is not
    // recursive.
    for (auto& fn : gRunning) fn();
    // Cleared before locking again, because destroying captured objects may run code that posts.
    // The capacity is kept for the next swap.
    gRunning.clear();
    std::lock_guard<std::mutex> lock(gQueueMutex);
    gDraining = false;
    return n;
}

void clearMainThreadQueue() {
    // Declared outside the locked block, so the functions are destroyed after the lock is released
    // and their captures may post too. Work already being run is not affected.
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> lock(gQueueMutex);
        dropped.swap(gPosted);
    }
}

// ---------------------------------------------------------------------------------------------
// Application delegate
// ---------------------------------------------------------------------------------------------

namespace {
Application* gApplication = nullptr;
}

Application::Application() {
    gApplication = this;
    // The engine may not exist yet; gApplication records the delegate either way.
    if (Engine* e = Engine::get()) e->setApplication(this);
}

Application::~Application() {
    // A newer delegate may have taken over already, so each registration is cleared just when it
    // still names this object.
    if (gApplication == this) gApplication = nullptr;
    if (Engine* e = Engine::get())
        if (e->application() == this) e->setApplication(nullptr);
}

Application* Application::getInstance() { return gApplication; }

// ---------------------------------------------------------------------------------------------
// JNI helper
// ---------------------------------------------------------------------------------------------

namespace {
JavaVM* gVM = nullptr;

// Detaches a thread that the helper attached, when that thread ends.
struct AttachedThread {
    // Set by jniEnv() after a successful attach. It stays null on threads that were attached
    // already, and those are not detached here.
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local AttachedThread tAttached;

// Java's modified UTF-8 (NUL as C0 80, characters above U+FFFF as two surrogates) to UTF-8.
std::string fromModifiedUtf8(const char* p, size_t n) {
    std::string out;
    out.reserve(n);
    auto u = [&](size_t i) { return static_cast<unsigned char>(p[i]); };
    for (size_t i = 0; i < n;) {
        if (i + 1 < n && u(i) == 0xC0 && u(i + 1) == 0x80) {
            out.push_back('\0');
            i += 2;
        } else if (i + 5 < n && u(i) == 0xED && (u(i + 1) & 0xF0) == 0xA0 && (u(i + 2) & 0xC0) == 0x80 &&
                   u(i + 3) == 0xED && (u(i + 4) & 0xF0) == 0xB0 && (u(i + 5) & 0xC0) == 0x80) {
            // ED A0 BD ED B8 80 gives hi = D83D and lo = DE00, so c = 1F600, written as F0 9F 98
            // 80.
            const uint32_t hi = 0xD800 | ((u(i + 1) & 0x0F) << 6) | (u(i + 2) & 0x3F);
            const uint32_t lo = 0xDC00 | ((u(i + 4) & 0x0F) << 6) | (u(i + 5) & 0x3F);
            const uint32_t c = 0x10000 + ((hi - 0xD800) << 10) + (lo - 0xDC00);
            out.push_back(char(0xF0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
            i += 6;
        } else {
            out.push_back(p[i++]);
        }
    }
    return out;
}
}  // namespace

void setJavaVM(JavaVM* vm) { gVM = vm; }

JavaVM* javaVM() { return gVM; }

// Without a Java VM the environment comes from fakejava. Otherwise the calling thread is attached
// on demand, and null means that its environment could not be had.
JNIEnv* jniEnv() {
    if (!gVM) return fakejava::env();
    JNIEnv* env = nullptr;
    jint r = gVM->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (r == JNI_OK) return env;
    if (r != JNI_EDETACHED) return nullptr;
    if (gVM->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
    // Reached just when this call did the attaching, which makes the helper responsible for
    // detaching at thread end.
    tAttached.vm = gVM;
    return env;
}

// On success classID is a local reference that is left for the caller to release. On failure out
// stays in its default state.
bool getStaticMethod(StaticMethod& out, const char* className, const char* method, const char* signature) {
    out = StaticMethod();
    JNIEnv* env = jniEnv();
    if (!env || !className || !method || !signature) return false;
    jclass cls = env->FindClass(className);
    if (!cls) {
        // A failed lookup leaves a Java exception pending, and most JNI calls are not allowed
        // until it is cleared.
        if (env->ExceptionCheck()) env->ExceptionClear();
        return false;
    }
    jmethodID id = env->GetStaticMethodID(cls, method, signature);
    if (!id) {
        if (env->ExceptionCheck()) env->ExceptionClear();
        env->DeleteLocalRef(cls);
        return false;
    }
    out.env = env;
    out.classID = cls;
    out.methodID = id;
    return true;
}

std::string jstringToString(JNIEnv* env, jstring s) {
    if (!env || !s) return std::string();
    const char* p = env->GetStringUTFChars(s, nullptr);
    if (!p) return std::string();
    const jsize n = env->GetStringUTFLength(s);
    // The characters are copied out before the release below, after which p is no longer valid.
    std::string out = fromModifiedUtf8(p, n > 0 ? size_t(n) : 0);
    env->ReleaseStringUTFChars(s, p);
    return out;
}

}  // namespace eng
