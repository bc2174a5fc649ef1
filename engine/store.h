// The key-value store shared with the Java part.
//
// Keys and values are arbitrary bytes and round-trip byte for byte. Absent keys read false, 0, 0.0
// or empty (or the given default). A value read as another type than written converts when its
// text parses, otherwise gives the default. Every set is durable by the end of its frame; flush()
// writes at once, or, while the engine holds the store (over a frame's work and over the launch),
// with the hold's end, so that the flushes of one frame cost one write. Nothing is written when
// the entries are what was last read or written. Writes are atomic and synced (the file backend
// below says how). A damaged file is reported once, kept beside as "<file>.damaged" and replaced
// by an empty store; a missing file is an empty store.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace eng {

class StoreBackend;

class Store {
public:
    static Store* getInstance();

    enum class Type : uint8_t { Bool, Int, Float, String };
    struct Value {
        Type type = Type::String;
        std::string text;  // canonical text of the value
        bool operator==(const Value& o) const { return type == o.type && text == o.text; }
        bool operator!=(const Value& o) const { return !(*this == o); }
    };

    bool getBoolForKey(const std::string& key, bool def = false) const;
    int getIntegerForKey(const std::string& key, int def = 0) const;
    float getFloatForKey(const std::string& key, float def = 0) const;
    std::string getStringForKey(const std::string& key, const std::string& def = "") const;
    void setBoolForKey(const std::string& key, bool v);
    void setIntegerForKey(const std::string& key, int v);
    void setFloatForKey(const std::string& key, float v);
    void setStringForKey(const std::string& key, const std::string& v);
    bool has(const std::string& key) const { return map_.count(key) != 0; }
    const Value* find(const std::string& key) const;
    void erase(const std::string& key);
    void flush();
    // A clean end (a relaunch, the app's exit): the backend tidies what it keeps on disk. A store
    // dropped without it is as a killed app leaves it, which loses nothing flushed.
    void close();

    // File handling. open() reads the file (reporting a damaged one); path "" keeps it in memory.
    void open(const std::string& path);
    // The file in use ("" when the store lives in memory or on another backend).
    const std::string& path() const;
    // Where the entries live between runs: replaces the current backend and loads its entries
    // (null keeps the store in memory). An Android build hands in one over the Java side's
    // preferences, with the same keys and types.
    void setBackend(std::unique_ptr<StoreBackend> b);
    StoreBackend* backend() const { return backend_.get(); }
    bool dirty() const { return dirty_; }
    // Frame loop step: writes when something changed.
    void endOfFrame() { if (dirty_) flush(); }
    // While held, flush() leaves the write to the end of the hold: release() writes what changed.
    void hold() { ++holds_; }
    void release() {
        if (holds_ > 0 && --holds_ == 0) endOfFrame();
    }
    // A hold over a scope: released by release() or, at the latest, when the scope is left.
    class Held {
    public:
        explicit Held(Store& s) : s_(&s) { s.hold(); }
        ~Held() { release(); }
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;
        void release() {
            if (s_) s_->release();
            s_ = nullptr;
        }

    private:
        Store* s_;
    };
    const std::map<std::string, Value>& entries() const { return map_; }
    size_t writes() const { return writes_; }
    void reset();

    // The file format (versioned text, one typed record per line, bytes outside printable ASCII
    // and the separators escaped). parse() returns false for a damaged file.
    static std::string serialize(const std::map<std::string, Value>& m);
    static bool parse(const std::string& data, std::map<std::string, Value>& out);

private:
    void set(const std::string& key, Type t, std::string text);
    std::map<std::string, Value> map_;
    std::map<std::string, Value> saved_;  // the entries as the backend holds them
    std::unique_ptr<StoreBackend> backend_;
    bool dirty_ = false;
    bool writeFailed_ = false;
    size_t writes_ = 0;
    int holds_ = 0;
};

class StoreBackend {
public:
    virtual ~StoreBackend() = default;
    // Reads every entry (out is empty when there is nothing usable).
    virtual void load(std::map<std::string, Store::Value>& out) = 0;
    // Writes every entry; false when the write failed (the old state is kept).
    virtual bool save(const std::map<std::string, Store::Value>& entries) = 0;
    // The file behind it, if any.
    virtual const std::string& path() const;
    // The clean end of a run (Store::close).
    virtual void close() {}
};

// The store file. The first write of a run over a missing file makes the file (temporary file,
// sync, rename, directory sync); later writes go into "<file>.journal" beside it: two slots
// written in turn in place and synced, each a checksummed copy of the whole store with the hash
// of the file it follows, so that a torn write leaves the slot before it. Loading takes the
// newest slot when it follows the file as it is (a file whose bytes changed, or a removed one,
// drops the journal); close() brings the file up to the journal. A damaged file is reported and
// kept beside as "<file>.damaged"; an unreadable or unmovable one is left alone and the store
// stays in memory.
class FileStoreBackend : public StoreBackend {
public:
    explicit FileStoreBackend(std::string path) : path_(std::move(path)) {}
    ~FileStoreBackend() override;
    FileStoreBackend(const FileStoreBackend&) = delete;
    FileStoreBackend& operator=(const FileStoreBackend&) = delete;
    void load(std::map<std::string, Store::Value>& out) override;
    bool save(const std::map<std::string, Store::Value>& entries) override;
    const std::string& path() const override { return path_; }
    void close() override;
    // Removes the store file at path and its journal (a fresh start).
    static void remove(const std::string& path);

private:
    bool saveToJournal(const std::string& text);
    void readJournal(uint64_t fileHash, std::string& newest);

    std::string path_;       // cleared when the file must not be written
    bool haveFile_ = false;  // the file exists and fileHash_ is the hash of its bytes
    uint64_t fileHash_ = 0;
    int journal_ = -1;       // open for writing in place
    size_t slot_ = 0;        // the journal's slot size (0: no usable journal on disk)
    uint64_t nextSeq_ = 1;
    std::string written_;    // the text of the last journal write the file has not caught up with
};

}  // namespace eng
