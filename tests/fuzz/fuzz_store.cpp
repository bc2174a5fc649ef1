// The store file reader. A rejected file leaves the output alone; an accepted one is written back
// and read again to the same entries, and each of its values reads as any type. A map built from
// the input (keys and strings with any byte, every type with the values the store itself writes)
// survives serialize + parse as well.
#include <fuzzer/FuzzedDataProvider.h>

#include <charconv>
#include <cstring>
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

    FuzzedDataProvider p(data, size);
    const Entries built = build(p);
    Entries back;
    FUZZ_REQUIRE(Store::parse(Store::serialize(built), back));
    FUZZ_REQUIRE(same(built, back));
    return 0;
}
