// The store file reader. A rejected file leaves the output alone; an accepted one is written back
// and read again to the same entries, and each of its values reads as any type. A map built from
// the input (keys and strings with any byte, every type with the values the store itself writes)
// survives serialize + parse as well. Beside a sound file, the input as the journal's bytes loads
// without trouble, and as the text of a well-made newest slot gives its entries if it parses, the
// file's otherwise.
#include <fuzzer/FuzzedDataProvider.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>

#include <charconv>
#include <cstring>
#include <fstream>
#include <map>
#include <string>

#include "engine/store.h"
#include "tests/fuzz/fuzz_check.h"

using eng::Store;
using Entries = std::map<std::string, Store::Value>;

namespace {

bool same(const Entries& a, const Entries& b) {
    if (a.size() != b.size()) return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
        if (i->first != j->first || i->second.type != j->second.type || i->second.text != j->second.text) return false;
    return true;
}

std::string floatText(float v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

Entries build(FuzzedDataProvider& p) {
    Entries m;
    while (p.remaining_bytes() > 0 && m.size() < 64) {
        std::string key = p.ConsumeRandomLengthString(64);
        Store::Value v;
        switch (p.ConsumeIntegralInRange(0, 3)) {
            case 0:
                v.type = Store::Type::Bool;
                v.text = p.ConsumeBool() ? "true" : "false";
                break;
            case 1:
                v.type = Store::Type::Int;
                v.text = std::to_string(p.ConsumeIntegral<int>());
                break;
            case 2: {
                // Raw bits: infinities and NaNs included.
                const uint32_t bits = p.ConsumeIntegral<uint32_t>();
                float f;
                std::memcpy(&f, &bits, sizeof f);
                v.type = Store::Type::Float;
                v.text = floatText(f);
                break;
            }
            default:
                v.type = Store::Type::String;
                v.text = p.ConsumeRandomLengthString(64);
                break;
        }
        m[key] = v;
    }
    return m;
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << bytes;
}

uint64_t fnv1a(const char* p, size_t n, uint64_t h = 14695981039346656037ull) {
    for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<unsigned char>(p[i])) * 1099511628211ull;
    return h;
}

void putLE(char* at, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) at[i] = char((v >> (8 * i)) & 0xff);
}

// A journal of two slots whose newest (sequence 2, the first slot) holds text over a file of the
// given bytes, laid out as the store writes it.
std::string journalHolding(const std::string& text, const std::string& fileBytes) {
    size_t slot = 4096;
    while (slot < 2 * (32 + text.size())) slot *= 2;
    std::string image(2 * slot, '\0');
    char* h = &image[0];
    std::memcpy(h, "tsj1", 4);
    putLE(h + 4, text.size(), 4);
    putLE(h + 8, 2, 8);
    putLE(h + 16, fnv1a(fileBytes.data(), fileBytes.size()), 8);
    putLE(h + 24, fnv1a(text.data(), text.size(), fnv1a(h + 4, 20)), 8);
    image.replace(32, text.size(), text);
    return image;
}

// A folder of this process's, removed with what is in it at exit.
char g_scratch[] = "/tmp/fuzz-store-XXXXXX";

const char* scratchDir() {
    static const bool made = [] {
        if (!mkdtemp(g_scratch)) return false;
        std::atexit([] {
            const std::string f = std::string(g_scratch) + "/store";
            ::unlink(f.c_str());
            ::unlink((f + ".journal").c_str());
            ::rmdir(g_scratch);
        });
        return true;
    }();
    return made ? g_scratch : "/tmp";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    Entries m;
    m.emplace("before", Store::Value{Store::Type::Int, "1"});
    const Entries before = m;
    if (Store::parse(text, m)) {
        Entries again;
        FUZZ_REQUIRE(Store::parse(Store::serialize(m), again));
        FUZZ_REQUIRE(same(m, again));
        // Every accepted value reads as every type without trouble.
        Store store;
        for (const auto& kv : m) store.setStringForKey(kv.first, kv.second.text);
        for (const auto& kv : m) {
            (void)store.getBoolForKey(kv.first);
            (void)store.getIntegerForKey(kv.first);
            (void)store.getFloatForKey(kv.first);
            FUZZ_REQUIRE(store.getStringForKey(kv.first) == kv.second.text);
        }
    } else {
        FUZZ_REQUIRE(same(m, before));  // no half-read
    }

    const std::string file = std::string(scratchDir()) + "/store";
    const std::string sound = "tumblestew-store 1\ni CoinValue 7\nend 1\n";
    writeFile(file, sound);
    writeFile(file + ".journal", text);
    {
        Store s;
        s.open(file);
        FUZZ_REQUIRE(s.path() == file);
    }
    writeFile(file + ".journal", journalHolding(text, sound));
    {
        Store s;
        s.open(file);
        Entries want;
        if (!Store::parse(text, want)) want = {{"CoinValue", Store::Value{Store::Type::Int, "7"}}};
        FUZZ_REQUIRE(same(s.entries(), want));
    }

    FuzzedDataProvider p(data, size);
    const Entries built = build(p);
    Entries back;
    FUZZ_REQUIRE(Store::parse(Store::serialize(built), back));
    FUZZ_REQUIRE(same(built, back));
    return 0;
}
