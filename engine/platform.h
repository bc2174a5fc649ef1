// Platform services: files and the package manifest, logs, the random source, the URL opener,
// the main-thread queue, the application delegate and the JNI helper.
#pragma once

#include <jni.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base.h"

namespace eng {

// ---------------------------------------------------------------------------------------------
// Files. The application package is the resources folder plus resources/manifest.txt, one line
// per file it holds:
//   name.png 120 80        picture with its placeholder size
//   name.mp3 2.5           sound with its length in seconds
//   name.plist 1.2         particle file with its lifetime in seconds
//   name.ttf               any other file
// Names may contain blanks: the numbers (plain decimals) are the last fields of the line. A line
// whose first non-blank character is '#' is a comment.
// ---------------------------------------------------------------------------------------------
class Files {
public:
    static Files* getInstance();

    void setResourcesDir(const std::string& dir);
    const std::string& resourcesDir() const { return dir_; }
    // Loads a manifest file (replacing the current one); false when it cannot be read.
    bool loadManifest(const std::string& path);
    // Parses manifest text; bad lines are skipped and counted; a name listed again takes the later line.
    struct ManifestEntry {
        std::optional<Size> size;
        std::optional<double> seconds;
    };
    static std::map<std::string, ManifestEntry> parseManifest(const std::string& text, int* badLines = nullptr);
    void setManifest(const std::map<std::string, ManifestEntry>& m);
    // The whole manifest as a map (made on first use after a change, for tests and tools).
    const std::map<std::string, ManifestEntry>& manifest() const;
    // The manifest's line for a name, or null.
    const ManifestEntry* manifestEntry(std::string_view name) const;
    // Counts the manifests loaded or set, so that what was read with one can be dropped.
    uint64_t manifestRevision() const { return manifestRevision_; }

    // Existence by name (resources folder or manifest) or by absolute path; never cached.
    bool fileExists(const std::string& name) const;
    // An existing regular, readable file by absolute path (a directory or a device is not).
    static bool isRegularFile(const std::string& path);
    // The path of a name under the resources folder (an absolute path is kept).
    std::string fullPath(const std::string& name) const;
    // Reads a file's bytes (name under the resources folder or absolute path); false when absent,
    // not a regular file, or larger than limit.
    bool readBytes(const std::string& name, std::string& out, size_t limit = 64u << 20) const;

    // Picture size rule: a size set by a test or listed in the manifest, else the PNG header of
    // an existing file, else 80 x 80.
    Size pictureSize(const std::string& name) const;
    void setPictureSize(const std::string& name, Size s) { sizes_[name] = s; }
    static constexpr float kDefaultPicture = 80;
    // Reads the width and height of a PNG header; false when it is not one.
    static bool pngSize(const std::string& bytes, int& w, int& h);

    // Sound length: set by a test or listed in the manifest, else 1.0 s.
    double soundLength(const std::string& name) const;

    // The names asked for (pictures, sounds, particle files) that the package lacks: neither the
    // manifest lists them, nor a test set their size, nor the resources folder holds them. Tests
    // check a screen's files against the package with it.
    const std::set<std::string>& missing() const { return missing_; }
    void noteAsked(const std::string& name) const;
    void clearMissing() { missing_.clear(); }

    void reset();

private:
    // The manifest as its lines in the order read, each name a place in the text it was read
    // from, found through an open-addressed index of the names' hashes: a start reads it without
    // a node, a string or a comparison of names per line. Of a name listed again the index holds
    // the later line.
    struct ManifestRow {
        size_t at, length;  // of the name in the text
        ManifestEntry entry;
    };
    struct ManifestTable {
        std::string text;
        std::vector<ManifestRow> rows;
        std::vector<uint32_t> index;  // row + 1 per slot, 0 free; a power of two long
        std::string_view name(const ManifestRow& r) const { return std::string_view(text).substr(r.at, r.length); }
        // Room for n names: the index stays at most half full, so a probe always ends.
        void reserve(size_t n);
        void add(ManifestRow r);  // within the room reserved
        const ManifestRow* find(std::string_view name) const;
    };
    static ManifestTable parseTable(std::string text, int* badLines);
    void useTable(ManifestTable t);

    std::string dir_ = "resources";
    ManifestTable manifest_;
    uint64_t manifestRevision_ = 0;
    mutable std::optional<std::map<std::string, ManifestEntry>> manifestMap_;
    std::map<std::string, Size> sizes_;
    mutable std::set<std::string> missing_;
};

// ---------------------------------------------------------------------------------------------
// Logs, stamped with their frame
// ---------------------------------------------------------------------------------------------
struct LogLine {
    uint64_t frame;
    std::string text;
};
struct AndroidLogLine {
    uint64_t frame;
    int priority;
    std::string tag, text;
};
enum { ANDROID_LOG_DEBUG_ = 3, ANDROID_LOG_INFO_ = 4 };

// The engine's log: printf-style, no levels.
void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// The Android log.
void androidLog(int priority, const char* tag, const char* fmt, ...) __attribute__((format(printf, 3, 4)));

class Logs {
public:
    static Logs* getInstance();
    std::vector<LogLine> engine;
    std::vector<AndroidLogLine> android;
    std::vector<LogLine> urls;  // opened URLs
    bool contains(const std::string& text) const;  // any engine log line containing text
    std::function<void(const std::string&)> echo;  // optional live echo (the runner's --trace)
    void clear() { engine.clear(); android.clear(); urls.clear(); }
};

// Opens a web page (headless: recorded, nothing opened).
void openURL(const std::string& url);

// ---------------------------------------------------------------------------------------------
// The one random source. Nothing but game code draws from it.
// ---------------------------------------------------------------------------------------------
class Random {
public:
    static Random* getInstance();
    void seed(uint64_t s);             // also drops queued values
    uint32_t next32();                 // uniform 32-bit value
    int rangeInt(int lo, int hi);      // closed range: lo + next32() % (hi - lo + 1)
    float next01();                    // next32() / 4294967295, in [0, 1]
    // Tests: the next raw values to hand out before the generator resumes.
    void queue(std::vector<uint32_t> values);
    uint64_t draws() const { return draws_; }

private:
    uint64_t state_ = 0x853c49e6748fea9bULL;
    std::vector<uint32_t> queued_;
    uint64_t draws_ = 0;
};
inline uint32_t random32() { return Random::getInstance()->next32(); }
inline int randomInt(int lo, int hi) { return Random::getInstance()->rangeInt(lo, hi); }

// ---------------------------------------------------------------------------------------------
// Main-thread queue: any thread may post; the frame loop drains it at the very start of a frame.
// ---------------------------------------------------------------------------------------------
void runOnMainThread(std::function<void()> fn);
size_t drainMainThreadQueue();
// Drops work still waiting (a fresh engine starts with an empty queue).
void clearMainThreadQueue();

// ---------------------------------------------------------------------------------------------
// The application delegate. The start function creates the one delegate; the host calls the
// hooks: GL context attributes before the context exists, launch, background, foreground.
// ---------------------------------------------------------------------------------------------
class Application {
public:
    Application();
    virtual ~Application();
    static Application* getInstance();
    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    void openURL(const std::string& url) { eng::openURL(url); }
};

// The game's start function, called by the platform glue once with the JNI environment, before
// anything else of the game (defined by the game).
void appStart(JNIEnv* env);
// Resets every process-wide variable of the game to its load value (defined by the game; the test
// driver calls it before each fresh engine so nothing is left between tests).
void appReset();

// ---------------------------------------------------------------------------------------------
// Native callbacks by name: the game registers its Java-facing callbacks so that the runner's
// "callback NAME ARGS..." command and tests can fire them. Registering a name again replaces it.
// callNativeCallback is false when no callback has that name.
// ---------------------------------------------------------------------------------------------
void registerNativeCallback(const std::string& name, std::function<void(const std::vector<std::string>&)> fn);
bool callNativeCallback(const std::string& name, const std::vector<std::string>& args);

// ---------------------------------------------------------------------------------------------
// JNI. jniEnv() is the current thread's environment: a real JVM's when one is attached
// (setJavaVM), otherwise the recording stand-in below, which speaks the same interface.
// ---------------------------------------------------------------------------------------------
void setJavaVM(JavaVM* vm);
JavaVM* javaVM();
JNIEnv* jniEnv();

struct StaticMethod {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;
};
// Looks the static method up (attaching the thread when needed). On a miss it clears the pending
// Java exception and returns false.
bool getStaticMethod(StaticMethod& out, const char* className, const char* method, const char* signature);
// A Java string from UTF-8 and back.
std::string jstringToString(JNIEnv* env, jstring s);

// The recording stand-in for the Java part.
namespace fakejava {
struct Call {
    uint64_t frame;
    std::string cls, method, signature;
    std::vector<std::string> args;  // each argument as text ("true", "5", the string)
    bool found;                     // false: a lookup miss
};
const std::vector<Call>& calls();
void clearCalls();
// Which methods exist (default: every method) and what boolean and float calls return. The
// method "" stands for the whole class (FindClass fails). A miss is recorded with found false.
void setMissing(const std::string& cls, const std::string& method, bool missing = true);
void setBoolResult(const std::string& method, bool v);
void setFloatResult(const std::string& method, float v);
// Java values for native callbacks called in tests and by the runner.
jstring newString(const std::string& s);
jobjectArray newStringArray(const std::vector<std::string>& v);
jintArray newIntArray(const std::vector<int>& v);
jobject thisObject();
void reset();  // frees the values made and clears the log and settings
JNIEnv* env();
// Checks for tests: references alive (made and not deleted), string characters and int array
// elements handed out and not released, and whether a Java exception is pending.
size_t liveObjects();
size_t pinned();
bool exceptionPending();
}  // namespace fakejava

}  // namespace eng
