// The recording stand-in for the Java part: a real JNIEnv whose function table holds the calls
// the game makes. Static calls are decoded by the method's signature and recorded with their
// arguments as text; every other slot logs "fakejava: unsupported JNI call <name>" and returns 0.
//
// References are handles into a table owned by the fake environment (never real pointers), so a
// stale or foreign reference is reported, not dereferenced. reset() frees everything.
#include <cstdarg>
#include <cstddef>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <tuple>
#include <unordered_map>

#include "engine/engine.h"
#include "engine/platform.h"

#ifndef GAME_BRIDGE_CLASS_DEFAULT
// The build can define another class name beforehand. thisObject uses the value as the class name
// of the object it returns.
#define GAME_BRIDGE_CLASS_DEFAULT "NativeBridge"
#endif

namespace eng::fakejava {

namespace {

// Every slot of the function table, in order.
#define FAKEJAVA_SLOTS(X) \
    X(GetVersion) X(DefineClass) X(FindClass) X(FromReflectedMethod) X(FromReflectedField) \
    X(ToReflectedMethod) X(GetSuperclass) X(IsAssignableFrom) X(ToReflectedField) X(Throw) X(ThrowNew) \
    X(ExceptionOccurred) X(ExceptionDescribe) X(ExceptionClear) X(FatalError) X(PushLocalFrame) \
    X(PopLocalFrame) X(NewGlobalRef) X(DeleteGlobalRef) X(DeleteLocalRef) X(IsSameObject) X(NewLocalRef) \
    X(EnsureLocalCapacity) X(AllocObject) X(NewObject) X(NewObjectV) X(NewObjectA) X(GetObjectClass) \
    X(IsInstanceOf) X(GetMethodID) X(CallObjectMethod) X(CallObjectMethodV) X(CallObjectMethodA) \
    X(CallBooleanMethod) X(CallBooleanMethodV) X(CallBooleanMethodA) X(CallByteMethod) X(CallByteMethodV) \
    X(CallByteMethodA) X(CallCharMethod) X(CallCharMethodV) X(CallCharMethodA) X(CallShortMethod) \
    X(CallShortMethodV) X(CallShortMethodA) X(CallIntMethod) X(CallIntMethodV) X(CallIntMethodA) \
    X(CallLongMethod) X(CallLongMethodV) X(CallLongMethodA) X(CallFloatMethod) X(CallFloatMethodV) \
    X(CallFloatMethodA) X(CallDoubleMethod) X(CallDoubleMethodV) X(CallDoubleMethodA) X(CallVoidMethod) \
    X(CallVoidMethodV) X(CallVoidMethodA) X(CallNonvirtualObjectMethod) X(CallNonvirtualObjectMethodV) \
    X(CallNonvirtualObjectMethodA) X(CallNonvirtualBooleanMethod) X(CallNonvirtualBooleanMethodV) \
    X(CallNonvirtualBooleanMethodA) X(CallNonvirtualByteMethod) X(CallNonvirtualByteMethodV) \
    X(CallNonvirtualByteMethodA) X(CallNonvirtualCharMethod) X(CallNonvirtualCharMethodV) \
    X(CallNonvirtualCharMethodA) X(CallNonvirtualShortMethod) X(CallNonvirtualShortMethodV) \
    X(CallNonvirtualShortMethodA) X(CallNonvirtualIntMethod) X(CallNonvirtualIntMethodV) \
    X(CallNonvirtualIntMethodA) X(CallNonvirtualLongMethod) X(CallNonvirtualLongMethodV) \
    X(CallNonvirtualLongMethodA) X(CallNonvirtualFloatMethod) X(CallNonvirtualFloatMethodV) \
    X(CallNonvirtualFloatMethodA) X(CallNonvirtualDoubleMethod) X(CallNonvirtualDoubleMethodV) \
    X(CallNonvirtualDoubleMethodA) X(CallNonvirtualVoidMethod) X(CallNonvirtualVoidMethodV) \
    X(CallNonvirtualVoidMethodA) X(GetFieldID) X(GetObjectField) X(GetBooleanField) X(GetByteField) \
    X(GetCharField) X(GetShortField) X(GetIntField) X(GetLongField) X(GetFloatField) X(GetDoubleField) \
    X(SetObjectField) X(SetBooleanField) X(SetByteField) X(SetCharField) X(SetShortField) X(SetIntField) \
    X(SetLongField) X(SetFloatField) X(SetDoubleField) X(GetStaticMethodID) X(CallStaticObjectMethod) \
    X(CallStaticObjectMethodV) X(CallStaticObjectMethodA) X(CallStaticBooleanMethod) \
    X(CallStaticBooleanMethodV) X(CallStaticBooleanMethodA) X(CallStaticByteMethod) X(CallStaticByteMethodV) \
    X(CallStaticByteMethodA) X(CallStaticCharMethod) X(CallStaticCharMethodV) X(CallStaticCharMethodA) \
    X(CallStaticShortMethod) X(CallStaticShortMethodV) X(CallStaticShortMethodA) X(CallStaticIntMethod) \
    X(CallStaticIntMethodV) X(CallStaticIntMethodA) X(CallStaticLongMethod) X(CallStaticLongMethodV) \
    X(CallStaticLongMethodA) X(CallStaticFloatMethod) X(CallStaticFloatMethodV) X(CallStaticFloatMethodA) \
    X(CallStaticDoubleMethod) X(CallStaticDoubleMethodV) X(CallStaticDoubleMethodA) X(CallStaticVoidMethod) \
    X(CallStaticVoidMethodV) X(CallStaticVoidMethodA) X(GetStaticFieldID) X(GetStaticObjectField) \
    X(GetStaticBooleanField) X(GetStaticByteField) X(GetStaticCharField) X(GetStaticShortField) \
    X(GetStaticIntField) X(GetStaticLongField) X(GetStaticFloatField) X(GetStaticDoubleField) \
    X(SetStaticObjectField) X(SetStaticBooleanField) X(SetStaticByteField) X(SetStaticCharField) \
    X(SetStaticShortField) X(SetStaticIntField) X(SetStaticLongField) X(SetStaticFloatField) \
    X(SetStaticDoubleField) X(NewString) X(GetStringLength) X(GetStringChars) X(ReleaseStringChars) \
    X(NewStringUTF) X(GetStringUTFLength) X(GetStringUTFChars) X(ReleaseStringUTFChars) X(GetArrayLength) \
    X(NewObjectArray) X(GetObjectArrayElement) X(SetObjectArrayElement) X(NewBooleanArray) X(NewByteArray) \
    X(NewCharArray) X(NewShortArray) X(NewIntArray) X(NewLongArray) X(NewFloatArray) X(NewDoubleArray) \
    X(GetBooleanArrayElements) X(GetByteArrayElements) X(GetCharArrayElements) X(GetShortArrayElements) \
    X(GetIntArrayElements) X(GetLongArrayElements) X(GetFloatArrayElements) X(GetDoubleArrayElements) \
    X(ReleaseBooleanArrayElements) X(ReleaseByteArrayElements) X(ReleaseCharArrayElements) \
    X(ReleaseShortArrayElements) X(ReleaseIntArrayElements) X(ReleaseLongArrayElements) \
    X(ReleaseFloatArrayElements) X(ReleaseDoubleArrayElements) X(GetBooleanArrayRegion) \
    X(GetByteArrayRegion) X(GetCharArrayRegion) X(GetShortArrayRegion) X(GetIntArrayRegion) \
    X(GetLongArrayRegion) X(GetFloatArrayRegion) X(GetDoubleArrayRegion) X(SetBooleanArrayRegion) \
    X(SetByteArrayRegion) X(SetCharArrayRegion) X(SetShortArrayRegion) X(SetIntArrayRegion) \
    X(SetLongArrayRegion) X(SetFloatArrayRegion) X(SetDoubleArrayRegion) X(RegisterNatives) \
    X(UnregisterNatives) X(MonitorEnter) X(MonitorExit) X(GetJavaVM) X(GetStringRegion) \
    X(GetStringUTFRegion) X(GetPrimitiveArrayCritical) X(ReleasePrimitiveArrayCritical) X(GetStringCritical) \
    X(ReleaseStringCritical) X(NewWeakGlobalRef) X(DeleteWeakGlobalRef) X(ExceptionCheck) \
    X(NewDirectByteBuffer) X(GetDirectBufferAddress) X(GetDirectBufferCapacity) X(GetObjectRefType) \
    X(GetModule)

// Says what a handle stands for. lookupKind compares it, so a string passed where a class is
// expected is reported and refused.
enum class Kind { Class, String, StringArray, IntArray, Object, Throwable };

// One entry of the reference table. Which of text, strings and ints is used depends on kind.
// Entries are built with positional braces, so the order of the fields must stay as it is.
struct Obj {
    Kind kind;
    std::string text;  // class name (Class, Object, Throwable) or the string's bytes
    std::vector<std::string> strings;
    std::vector<jint> ints;
    // Set for the object from thisObject alone, so that DeleteLocalRef leaves it in place.
    bool permanent = false;
};

// Holds names as text and not a class handle, so a method id keeps working after the class
// reference is deleted.
struct Method {
    std::string cls, name, sig;
};

// The array is remembered by handle, because it may be deleted while its elements are still handed
// out. The data belongs to the pin.
struct IntPin {
    uintptr_t array;
    std::unique_ptr<jint[]> data;
};

// What the fake environment knows, shared by all threads behind one mutex. The mutex is recursive,
// so a function that holds it can call another one here that locks it too.
struct State {
    std::recursive_mutex mutex;
    std::unordered_map<uintptr_t, Obj> objs;
    std::map<std::tuple<std::string, std::string, std::string>, uintptr_t> methodIds;
    std::unordered_map<uintptr_t, Method> methods;
    // Objects and methods draw from this one counter, so no number is used for both. It starts
    // above zero, which leaves null free to mean no reference.
    uintptr_t next = 0x10000;
    uintptr_t self = 0;
    std::vector<Call> calls;
    // Pairs of class and method names that lookups should fail to find. An empty method name
    // stands for the class itself.
    std::set<std::pair<std::string, std::string>> missing;
    // Both result maps are keyed by method name alone, so a value applies to that name in any
    // class and with any signature.
    std::map<std::string, bool> boolResults;
    std::map<std::string, float> floatResults;
    bool pending = false;
    std::string pendingWhat;
    // Keyed by the pointer handed out, which is also the buffer the entry owns. Erasing the entry
    // frees the memory.
    std::unordered_map<const char*, std::unique_ptr<char[]>> stringPins;
    std::unordered_map<jint*, IntPin> intPins;
};

// Does not lock. The small helpers below count on the JNI function that calls them to hold the
// mutex already.
State& st() {
    static State* s = new State;  // outlives every static that may still call in at exit
    return *s;
}

using Lock = std::lock_guard<std::recursive_mutex>;

// Without an engine the frame is 0, so calls can be recorded before one exists.
uint64_t frameNow() {
    Engine* e = Engine::get();
    return e ? e->frame() : 0;
}

// The first handle is 65536 and the next 65552. Numbers are never given out twice, which is how a
// deleted reference is noticed later.
uintptr_t addObj(Obj o) {
    State& s = st();
    const uintptr_t id = s.next;
    s.next += 16;
    s.objs.emplace(id, std::move(o));
    return id;
}

// Only changes the type of the number. The result looks like a pointer but must never be followed.
template <class T = jobject>
T handle(uintptr_t id) {
    return reinterpret_cast<T>(id);
}

// Null is returned quietly, and an unknown handle is logged under the caller's name. The pointer
// stays valid while other objects are added, since unordered_map does not move its elements, but
// not after this one is erased.
Obj* lookup(const void* ref, const char* fn) {
    if (!ref) return nullptr;
    auto it = st().objs.find(reinterpret_cast<uintptr_t>(ref));
    if (it == st().objs.end()) {
        log("fakejava: %s with an unknown or deleted reference", fn);
        return nullptr;
    }
    return &it->second;
}

Obj* lookupKind(const void* ref, Kind k, const char* fn) {
    Obj* o = lookup(ref, fn);
    if (o && o->kind != k) {
        log("fakejava: %s with a reference of the wrong kind", fn);
        return nullptr;
    }
    return o;
}

// A null id is reported as well, because 0 is never a key in the table.
const Method* lookupMethod(jmethodID id, const char* fn) {
    auto it = st().methods.find(reinterpret_cast<uintptr_t>(id));
    if (it == st().methods.end()) {
        log("fakejava: %s with an unknown method", fn);
        return nullptr;
    }
    return &it->second;
}

// There is room for one pending exception, so a second one replaces the first.
void throwPending(const std::string& what) {
    st().pending = true;
    st().pendingWhat = what;
}

// The strings a and b become "[a, b]", and an empty list becomes "[]".
std::string join(const std::vector<std::string>& v) {
    std::string s = "[";
    for (size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + v[i];
    return s + "]";
}

// Turns a reference into text while the call is being made, so the recorded arguments stay
// readable after the references are deleted.
std::string objectText(jobject ref) {
    if (!ref) return "null";
    Obj* o = lookup(ref, "a call argument");
    if (!o) return "<bad reference>";
    switch (o->kind) {
        case Kind::String: return o->text;
        case Kind::StringArray: return join(o->strings);
        case Kind::IntArray: {
            std::vector<std::string> t;
            for (jint v : o->ints) t.push_back(std::to_string(v));
            return join(t);
        }
        // For a class, an object or a throwable the stored text is used as it is.
        default: return o->text;
    }
}

// The %g format keeps six significant digits, so 0.5 gives "0.5" and 1234567 gives "1.23457e+06".
// Expected values in tests must be written that way.
std::string floatText(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// The argument types of a method signature ('L' and '[' both stand for a reference) and its
// return type; false when the signature is malformed.
bool parseSignature(const std::string& sig, std::string& args, char& ret) {
    // For example "(Ljava/lang/String;[IF)V" gives the arguments "LLF" and the return type 'V'. On
    // failure args may hold the types read so far, so the caller has to discard it.
    args.clear();
    size_t i = 0;
    if (sig.empty() || sig[i++] != '(') return false;
    // Moves j past one complete type, including leading brackets and a class name up to its
    // semicolon. V is not accepted, so it cannot be an argument.
    auto skipType = [&](size_t& j) -> bool {
        while (j < sig.size() && sig[j] == '[') ++j;
        if (j >= sig.size()) return false;
        if (sig[j] == 'L') {
            size_t e = sig.find(';', j);
            if (e == std::string::npos) return false;
            j = e + 1;
            return true;
        }
        // strchr also finds the terminating zero of its list, so a zero character in the signature
        // has to be ruled out separately.
        return std::strchr("ZBCSIJFD", sig[j++]) != nullptr && sig[j - 1] != '\0';
    };
    while (i < sig.size() && sig[i] != ')') {
        // The first character is saved because skipType moves i beyond it.
        const char first = sig[i];
        if (!skipType(i)) return false;
        args.push_back(first == '[' ? 'L' : first);
    }
    if (i >= sig.size()) return false;
    ++i;
    if (i >= sig.size()) return false;
    ret = sig[i] == '[' ? 'L' : sig[i];
    // V is allowed only here, and nothing may follow it. Other return types go through skipType,
    // which must end exactly at the end of the text.
    if (ret == 'V') return i + 1 == sig.size();
    size_t j = i;
    return skipType(j) && j == sig.size();
}

// The letter decides which member of the union is read. A char is written as its number, so 'A'
// appears as "65".
std::string valueText(char t, const jvalue& v) {
    switch (t) {
        case 'Z': return v.z ? "true" : "false";
        case 'B': return std::to_string(int(v.b));
        case 'C': return std::to_string(int(v.c));
        case 'S': return std::to_string(int(v.s));
        case 'I': return std::to_string(v.i);
        case 'J': return std::to_string(static_cast<long long>(v.j));
        case 'F': return floatText(v.f);
        case 'D': return floatText(v.d);
        default: return objectText(v.l);
    }
}

// Reads the arguments the types ask for from a va_list (with the C default promotions).
std::vector<jvalue> readArgs(const std::string& types, va_list ap) {
    // Each va_arg moves the list on, so the types must match what the caller passed, in order. One
    // wrong type would misread the arguments after it. Small integers arrive as int and a float
    // arrives as double.
    std::vector<jvalue> out(types.size());
    for (size_t k = 0; k < types.size(); ++k) {
        jvalue& v = out[k];
        switch (types[k]) {
            case 'Z': v.z = jboolean(va_arg(ap, int)); break;
            case 'B': v.b = jbyte(va_arg(ap, int)); break;
            case 'C': v.c = jchar(va_arg(ap, int)); break;
            case 'S': v.s = jshort(va_arg(ap, int)); break;
            case 'I': v.i = va_arg(ap, jint); break;
            case 'J': v.j = va_arg(ap, jlong); break;
            case 'F': v.f = jfloat(va_arg(ap, double)); break;
            case 'D': v.d = va_arg(ap, double); break;
            default: v.l = va_arg(ap, jobject); break;
        }
    }
    return out;
}

// Records a static call and tells the return type the signature declares ('?' when unknown).
// args: nullptr when the call comes with a va_list that is decoded here.
struct Decoded {
    // Stays null for an unknown id. In that case no arguments are read and nothing is recorded.
    const Method* method = nullptr;
    std::string types;
    char ret = '?';
};

// With a malformed signature the method is kept but the types are emptied, so the call is still
// recorded, without arguments, and nothing is read from the argument list.
Decoded begin(jmethodID id, const char* fn) {
    Decoded d;
    d.method = lookupMethod(id, fn);
    if (d.method && !parseSignature(d.method->sig, d.types, d.ret)) {
        log("fakejava: %s with a malformed signature %s", fn, d.method->sig.c_str());
        d.types.clear();
        d.ret = '?';
    }
    return d;
}

// Stores the call even when the return type does not fit the function used. The mismatch is only
// logged, and '?' is left out because begin has already logged that case.
void record(const Decoded& d, const std::vector<jvalue>& values, char expectRet, const char* fn) {
    if (!d.method) return;
    Call c;
    c.frame = frameNow();
    c.cls = d.method->cls;
    c.method = d.method->name;
    c.signature = d.method->sig;
    c.found = true;
    // values can be shorter than the types when a caller passes a null argument array. The call
    // then has no argument text.
    for (size_t k = 0; k < d.types.size() && k < values.size(); ++k) c.args.push_back(valueText(d.types[k], values[k]));
    if (d.ret != '?' && d.ret != expectRet)
        log("fakejava: %s on %s%s", fn, d.method->name.c_str(), d.method->sig.c_str());
    st().calls.push_back(std::move(c));
}

// Chooses what the caller gets back, by return type. The void version does nothing, but it lets
// callV and callA use one return statement for all types.
template <class R>
R result(const Decoded& d);
template <>
void result<void>(const Decoded&) {}
// Answers with the value from setBoolResult, or false if none was set for this name.
template <>
jboolean result<jboolean>(const Decoded& d) {
    if (!d.method) return JNI_FALSE;
    auto it = st().boolResults.find(d.method->name);
    return it != st().boolResults.end() && it->second ? JNI_TRUE : JNI_FALSE;
}
template <>
jfloat result<jfloat>(const Decoded& d) {
    if (!d.method) return 0;
    auto it = st().floatResults.find(d.method->name);
    return it != st().floatResults.end() ? it->second : 0.0f;
}
// Integer calls always answer 0 and object calls null, since no results can be set for them.
template <>
jint result<jint>(const Decoded&) {
    return 0;
}
template <>
jobject result<jobject>(const Decoded&) {
    return nullptr;
}

// The signature has to be decoded before the arguments, because a va_list does not say what it
// contains. The lock covers the whole path, so calls from several threads are recorded one at a
// time.
template <class R>
R callV(jmethodID id, va_list ap, char expectRet, const char* fn) {
    Lock l(st().mutex);
    Decoded d = begin(id, fn);
    std::vector<jvalue> values;
    if (d.method) values = readArgs(d.types, ap);
    record(d, values, expectRet, fn);
    return result<R>(d);
}

template <class R>
R callA(jmethodID id, const jvalue* args, char expectRet, const char* fn) {
    Lock l(st().mutex);
    Decoded d = begin(id, fn);
    std::vector<jvalue> values;
    // Copies as many values as the signature has arguments, so the caller's array must be at least
    // that long.
    if (d.method && args) values.assign(args, args + d.types.size());
    record(d, values, expectRet, fn);
    return result<R>(d);
}

// ---- the functions the game uses ----------------------------------------------------------------

jint JNICALL GetVersion(JNIEnv*) { return JNI_VERSION_1_6; }

// Any name counts as an existing class unless setMissing says otherwise. Each success adds a new
// object with its own handle, which the caller has to delete.
jclass JNICALL FindClass(JNIEnv*, const char* name) {
    Lock l(st().mutex);
    if (!name) return nullptr;
    // A failed lookup is recorded as well, with found set to false and empty method and signature,
    // so a test can see that it was tried.
    if (st().missing.count({name, ""})) {
        Call c{frameNow(), name, "", "", {}, false};
        st().calls.push_back(std::move(c));
        throwPending(std::string("java/lang/NoClassDefFoundError: ") + name);
        return nullptr;
    }
    return handle<jclass>(addObj(Obj{Kind::Class, name, {}, {}}));
}

jmethodID JNICALL GetStaticMethodID(JNIEnv*, jclass cls, const char* name, const char* sig) {
    Lock l(st().mutex);
    Obj* c = lookupKind(cls, Kind::Class, "GetStaticMethodID");
    if (!c || !name || !sig) {
        // A bad class handle ends here too, so the caller sees a pending exception together with
        // the null id.
        throwPending("java/lang/NullPointerException");
        return nullptr;
    }
    State& s = st();
    if (s.missing.count({c->text, name})) {
        s.calls.push_back(Call{frameNow(), c->text, name, sig, {}, false});
        throwPending("java/lang/NoSuchMethodError: " + std::string(name));
        return nullptr;
    }
    // The same class, name and signature give the same id each time, whichever class handle was
    // used. An overload with another signature gets its own id.
    auto key = std::make_tuple(c->text, std::string(name), std::string(sig));
    auto it = s.methodIds.find(key);
    if (it != s.methodIds.end()) return handle<jmethodID>(it->second);
    const uintptr_t id = s.next;
    s.next += 16;
    s.methodIds.emplace(key, id);
    s.methods.emplace(id, Method{c->text, name, sig});
    return handle<jmethodID>(id);
}

// Makes the three forms of a static call: plain arguments, va_list and jvalue array. The class
// argument is ignored, and the class recorded is the one the id was made for. The End object runs
// va_end after callV has returned, also if it throws.
#define FAKEJAVA_STATIC_CALLS(Name, R, ret)                                                          \
    R JNICALL CallStatic##Name##Method(JNIEnv*, jclass, jmethodID id, ...) {                         \
        va_list ap;                                                                                  \
        va_start(ap, id);                                                                            \
        struct End {                                                                                 \
            va_list& ap;                                                                             \
            ~End() { va_end(ap); }                                                                   \
        } end{ap};                                                                                   \
        return callV<R>(id, ap, ret, "CallStatic" #Name "Method");                                   \
    }                                                                                                \
    R JNICALL CallStatic##Name##MethodV(JNIEnv*, jclass, jmethodID id, va_list ap) {                 \
        return callV<R>(id, ap, ret, "CallStatic" #Name "Method");                                  \
    }                                                                                                \
    R JNICALL CallStatic##Name##MethodA(JNIEnv*, jclass, jmethodID id, const jvalue* args) {         \
        return callA<R>(id, args, ret, "CallStatic" #Name "Method");                                \
    }

// The letter is the return type the signature should declare. 'L' also covers arrays, because
// parseSignature turns a leading bracket into 'L'.
FAKEJAVA_STATIC_CALLS(Void, void, 'V')
FAKEJAVA_STATIC_CALLS(Boolean, jboolean, 'Z')
FAKEJAVA_STATIC_CALLS(Float, jfloat, 'F')
FAKEJAVA_STATIC_CALLS(Int, jint, 'I')
FAKEJAVA_STATIC_CALLS(Object, jobject, 'L')
#undef FAKEJAVA_STATIC_CALLS

jstring JNICALL NewStringUTF(JNIEnv*, const char* utf) {
    Lock l(st().mutex);
    if (!utf) return nullptr;
    return handle<jstring>(addObj(Obj{Kind::String, utf, {}, {}}));
}

jsize JNICALL GetStringUTFLength(JNIEnv*, jstring s) {
    Lock l(st().mutex);
    Obj* o = lookupKind(s, Kind::String, "GetStringUTFLength");
    // Counts bytes and not characters, so a letter stored as two bytes in UTF-8 counts as 2.
    return o ? jsize(o->text.size()) : 0;
}

// Hands out a copy with a terminating zero. The copy belongs to stringPins, so it stays valid
// after the string is deleted, until it is released or reset runs.
const char* JNICALL GetStringUTFChars(JNIEnv*, jstring s, jboolean* isCopy) {
    Lock l(st().mutex);
    Obj* o = lookupKind(s, Kind::String, "GetStringUTFChars");
    if (!o) return nullptr;
    std::unique_ptr<char[]> copy(new char[o->text.size() + 1]);
    std::memcpy(copy.get(), o->text.data(), o->text.size());
    copy[o->text.size()] = '\0';
    // The address is taken first, because the next line moves the buffer into the map and leaves
    // copy empty.
    const char* p = copy.get();
    st().stringPins.emplace(p, std::move(copy));
    if (isCopy) *isCopy = JNI_TRUE;
    return p;
}

void JNICALL ReleaseStringUTFChars(JNIEnv*, jstring, const char* chars) {
    Lock l(st().mutex);
    // The characters alone identify the copy, and erasing the entry frees it. A second release of
    // the same pointer finds nothing and is logged.
    if (!st().stringPins.erase(chars)) log("fakejava: ReleaseStringUTFChars of characters never handed out");
}

jsize JNICALL GetArrayLength(JNIEnv*, jarray a) {
    Lock l(st().mutex);
    // Uses the plain lookup because two kinds are valid here. The kind is tested afterwards.
    Obj* o = lookup(a, "GetArrayLength");
    if (!o) return 0;
    if (o->kind == Kind::StringArray) return jsize(o->strings.size());
    if (o->kind == Kind::IntArray) return jsize(o->ints.size());
    log("fakejava: GetArrayLength of something that is not an array");
    return 0;
}

jobject JNICALL GetObjectArrayElement(JNIEnv*, jobjectArray a, jsize i) {
    Lock l(st().mutex);
    Obj* o = lookupKind(a, Kind::StringArray, "GetObjectArrayElement");
    if (!o) return nullptr;
    if (i < 0 || size_t(i) >= o->strings.size()) {
        // An index outside the array leaves an exception pending and returns null, as Java code
        // would expect.
        throwPending("java/lang/ArrayIndexOutOfBoundsException: " + std::to_string(i));
        return nullptr;
    }
    std::string text = o->strings[size_t(i)];
    // Reading the same element twice makes two string objects, and each one counts in liveObjects
    // until it is deleted.
    return handle(addObj(Obj{Kind::String, std::move(text), {}, {}}));
}

jint* JNICALL GetIntArrayElements(JNIEnv*, jintArray a, jboolean* isCopy) {
    Lock l(st().mutex);
    Obj* o = lookupKind(a, Kind::IntArray, "GetIntArrayElements");
    if (!o) return nullptr;
    // The extra element gives an empty array real storage as well, so the caller gets a usable
    // pointer and not null.
    std::unique_ptr<jint[]> copy(new jint[o->ints.size() + 1]);
    std::copy(o->ints.begin(), o->ints.end(), copy.get());
    jint* p = copy.get();
    st().intPins.emplace(p, IntPin{reinterpret_cast<uintptr_t>(a), std::move(copy)});
    if (isCopy) *isCopy = JNI_TRUE;
    return p;
}

// Mode 0 copies the elements back and frees them, JNI_COMMIT copies back but keeps the pin, and
// JNI_ABORT frees without copying.
void JNICALL ReleaseIntArrayElements(JNIEnv*, jintArray, jint* elems, jint mode) {
    Lock l(st().mutex);
    auto it = st().intPins.find(elems);
    if (it == st().intPins.end()) {
        log("fakejava: ReleaseIntArrayElements of elements never handed out");
        return;
    }
    if (mode == 0 || mode == JNI_COMMIT) {
        auto a = st().objs.find(it->second.array);
        // If the array was deleted in the meantime there is nowhere to copy to, and the step is
        // skipped. The lengths agree because an array never changes size here.
        if (a != st().objs.end()) std::copy(elems, elems + a->second.ints.size(), a->second.ints.begin());
    }
    if (mode != JNI_COMMIT) st().intPins.erase(it);
}

void JNICALL DeleteLocalRef(JNIEnv*, jobject ref) {
    Lock l(st().mutex);
    if (!ref) return;
    auto it = st().objs.find(reinterpret_cast<uintptr_t>(ref));
    if (it == st().objs.end()) {
        log("fakejava: DeleteLocalRef with an unknown or deleted reference");
        return;
    }
    // The permanent object stays in the table, so deleting the reference from thisObject has no
    // effect and the handle can be used again.
    if (!it->second.permanent) st().objs.erase(it);
}

jobject JNICALL NewGlobalRef(JNIEnv*, jobject ref) {
    Lock l(st().mutex);
    Obj* o = lookup(ref, "NewGlobalRef");
    if (!o) return nullptr;
    // The global reference is a separate copy with its own handle, so it outlives the local one.
    // The permanent flag is cleared, or a global reference to thisObject could never be deleted.
    Obj copy = *o;
    copy.permanent = false;
    return handle(addObj(std::move(copy)));
}

// Local and global references sit in the same table, so one function can delete both.
void JNICALL DeleteGlobalRef(JNIEnv* env, jobject ref) { DeleteLocalRef(env, ref); }

jboolean JNICALL IsSameObject(JNIEnv*, jobject a, jobject b) { return a == b ? JNI_TRUE : JNI_FALSE; }

// Gives the class name in the form JNI uses, such as "[I" for an int array. The class comes back
// as a new object that has to be deleted like any other.
jclass JNICALL GetObjectClass(JNIEnv*, jobject ref) {
    Lock l(st().mutex);
    Obj* o = lookup(ref, "GetObjectClass");
    if (!o) return nullptr;
    std::string cls;
    switch (o->kind) {
        case Kind::String: cls = "java/lang/String"; break;
        case Kind::StringArray: cls = "[Ljava/lang/String;"; break;
        case Kind::IntArray: cls = "[I"; break;
        case Kind::Class: cls = "java/lang/Class"; break;
        default: cls = o->text; break;
    }
    return handle<jclass>(addObj(Obj{Kind::Class, cls, {}, {}}));
}

jboolean JNICALL ExceptionCheck(JNIEnv*) {
    Lock l(st().mutex);
    return st().pending ? JNI_TRUE : JNI_FALSE;
}

void JNICALL ExceptionClear(JNIEnv*) {
    Lock l(st().mutex);
    st().pending = false;
    st().pendingWhat.clear();
}

// Creates an object for the exception but leaves it pending. ExceptionClear is still needed.
jthrowable JNICALL ExceptionOccurred(JNIEnv*) {
    Lock l(st().mutex);
    if (!st().pending) return nullptr;
    return handle<jthrowable>(addObj(Obj{Kind::Throwable, st().pendingWhat, {}, {}}));
}

// Clears the exception after logging it, so a later ExceptionCheck answers false.
void JNICALL ExceptionDescribe(JNIEnv*) {
    Lock l(st().mutex);
    if (!st().pending) return;
    log("fakejava: exception %s", st().pendingWhat.c_str());
    st().pending = false;
    st().pendingWhat.clear();
}

jint JNICALL ThrowNew(JNIEnv*, jclass cls, const char* msg) {
    Lock l(st().mutex);
    Obj* c = lookupKind(cls, Kind::Class, "ThrowNew");
    // A bad class handle still leaves an exception pending, with "?" in place of the class name.
    throwPending((c ? c->text : std::string("?")) + ": " + (msg ? msg : ""));
    return JNI_OK;
}

jint JNICALL RegisterNatives(JNIEnv*, jclass cls, const JNINativeMethod* methods, jint n) {
    Lock l(st().mutex);
    Obj* c = lookupKind(cls, Kind::Class, "RegisterNatives");
    // Only the arguments are checked. The methods are not stored, and a count of 0 is accepted
    // even without a list.
    if (!c || (n > 0 && !methods) || n < 0) return JNI_ERR;
    return JNI_OK;
}

// ---- every other slot ---------------------------------------------------------------------------

constexpr size_t kSlots = sizeof(JNINativeInterface_) / sizeof(void*);
// Filled by makeTable. Entries for the reserved slots stay null, and unsupported prints "?" for a
// null name.
const char* gSlotNames[kSlots];

void unsupported(size_t slot) { log("fakejava: unsupported JNI call %s", gSlotNames[slot] ? gSlotNames[slot] : "?"); }

// One small function is generated per slot. The slot number is a template argument, because a JNI
// function receives nothing that tells which slot it was called through.
template <size_t I, class F>
struct Stub;
template <size_t I, class R, class... A>
struct Stub<I, R(JNICALL*)(A...)> {
    static R JNICALL fn(A...) {
        unsupported(I);
        // R() is zero for numbers and null for pointers, and it is also valid when R is void.
        return R();
    }
};
// Slots such as CallObjectMethod take variable arguments. The ellipsis is part of the function
// type, so they need a version of their own.
template <size_t I, class R, class... A>
struct Stub<I, R(JNICALL*)(A..., ...)> {
    static R JNICALL fn(A..., ...) {
        unsupported(I);
        return R();
    }
};

// Works because the table consists of pointers of equal size. With 8-byte pointers an offset of 48
// is slot 6.
#define FAKEJAVA_SLOT_INDEX(name) (offsetof(JNINativeInterface_, name) / sizeof(void*))

// Fills the table in two passes: first a stub for each listed name, then the real functions over
// their stubs. The order matters, and a new function has to be added to the second list or its
// stub stays in place.
JNINativeInterface_ makeTable() {
    JNINativeInterface_ t;
    std::memset(&t, 0, sizeof t);
#define X(name)                                                                        \
    t.name = Stub<FAKEJAVA_SLOT_INDEX(name), decltype(t.name)>::fn;                    \
    gSlotNames[FAKEJAVA_SLOT_INDEX(name)] = #name;
    FAKEJAVA_SLOTS(X)
#ifdef JNI_VERSION_21
    X(IsVirtualThread)
#endif
#ifdef JNI_VERSION_24
    X(GetStringUTFLengthAsLong)
#endif
#undef X
#define X(name) t.name = name;
    X(GetVersion) X(FindClass) X(GetStaticMethodID)
    X(CallStaticVoidMethod) X(CallStaticVoidMethodV) X(CallStaticVoidMethodA)
    X(CallStaticBooleanMethod) X(CallStaticBooleanMethodV) X(CallStaticBooleanMethodA)
    X(CallStaticFloatMethod) X(CallStaticFloatMethodV) X(CallStaticFloatMethodA)
    X(CallStaticIntMethod) X(CallStaticIntMethodV) X(CallStaticIntMethodA)
    X(CallStaticObjectMethod) X(CallStaticObjectMethodV) X(CallStaticObjectMethodA)
    X(NewStringUTF) X(GetStringUTFLength) X(GetStringUTFChars) X(ReleaseStringUTFChars)
    X(GetArrayLength) X(GetObjectArrayElement) X(GetIntArrayElements) X(ReleaseIntArrayElements)
    X(DeleteLocalRef) X(NewGlobalRef) X(DeleteGlobalRef) X(IsSameObject) X(GetObjectClass)
    X(ExceptionCheck) X(ExceptionClear) X(ExceptionOccurred) X(ExceptionDescribe) X(ThrowNew)
    X(RegisterNatives)
#undef X
    return t;
}

// Four reserved slots, then the functions: a newer jni.h with more slots must be listed here.
constexpr size_t kListed = 4 + 230
#ifdef JNI_VERSION_21
                           + 1
#endif
#ifdef JNI_VERSION_24
                           + 1
#endif
    ;
// With one function more than listed, kSlots would be 235 against 234. The build stops here,
// because makeTable would leave that slot null and a call through it would crash.
static_assert(kSlots == kListed, "jni.h has JNI functions that the fake environment does not list");

}  // namespace

// ---- the interface for tests and the runner -------------------------------------------------------

JNIEnv* env() {
    // Both are built once, on first use, and the table comes first because the environment points
    // to it. Each caller gets the same environment.
    static const JNINativeInterface_ table = makeTable();
    static JNIEnv e{&table};
    return &e;
}

// Returns the live list and not a copy. Do not hold iterators or references into it across another
// recorded call, clearCalls or reset.
const std::vector<Call>& calls() { return st().calls; }

void clearCalls() {
    Lock l(st().mutex);
    st().calls.clear();
}

// An empty method name makes FindClass fail for the class. It affects later lookups only: an id
// that was already handed out still works.
void setMissing(const std::string& cls, const std::string& method, bool missing) {
    Lock l(st().mutex);
    if (missing) st().missing.insert({cls, method});
    else st().missing.erase({cls, method});
}

// The value stays in force until it is set again or reset runs. clearCalls does not touch it.
void setBoolResult(const std::string& method, bool v) {
    Lock l(st().mutex);
    st().boolResults[method] = v;
}

void setFloatResult(const std::string& method, float v) {
    Lock l(st().mutex);
    st().floatResults[method] = v;
}

// The handle counts in liveObjects until it is deleted, whether by the test or by the code it is
// passed to.
jstring newString(const std::string& s) {
    Lock l(st().mutex);
    return handle<jstring>(addObj(Obj{Kind::String, s, {}, {}}));
}

jobjectArray newStringArray(const std::vector<std::string>& v) {
    Lock l(st().mutex);
    return handle<jobjectArray>(addObj(Obj{Kind::StringArray, "", v, {}}));
}

jintArray newIntArray(const std::vector<int>& v) {
    Lock l(st().mutex);
    return handle<jintArray>(addObj(Obj{Kind::IntArray, "", {}, std::vector<jint>(v.begin(), v.end())}));
}

// Made on first use, after which the same handle comes back until reset.
jobject thisObject() {
    Lock l(st().mutex);
    State& s = st();
    if (!s.self) {
        Obj o{Kind::Object, GAME_BRIDGE_CLASS_DEFAULT, {}, {}};
        o.permanent = true;
        s.self = addObj(std::move(o));
    }
    return handle(s.self);
}

// The object from thisObject is left out, since it cannot be deleted. After one thisObject and one
// newString the table holds 2 and the result is 1, so 0 means that no other reference is left.
size_t liveObjects() {
    Lock l(st().mutex);
    return st().objs.size() - (st().self ? 1 : 0);
}

// Counts strings and int arrays whose contents were handed out and not yet released. A JNI_COMMIT
// release does not lower it.
size_t pinned() {
    Lock l(st().mutex);
    return st().stringPins.size() + st().intPins.size();
}

bool exceptionPending() {
    Lock l(st().mutex);
    return st().pending;
}

void reset() {
    Lock l(st().mutex);
    State& s = st();
    // Handles keep counting up, so a reference from before the reset is never valid after it.
    s.objs.clear();
    // Method ids go as well, so code that caches them across a reset has to look them up again, or
    // its calls are logged as unknown and not recorded.
    s.methodIds.clear();
    s.methods.clear();
    s.self = 0;
    s.calls.clear();
    s.missing.clear();
    s.boolResults.clear();
    s.floatResults.clear();
    s.pending = false;
    s.pendingWhat.clear();
    // This frees the buffers, so characters and elements obtained before the reset must no longer
    // be read.
    s.stringPins.clear();
    s.intPins.clear();
}

}  // namespace eng::fakejava
