// The recording stand-in for the Java part: calls decoded by signature, quiet misses, the values
// native callbacks receive, and reference bookkeeping.
#include <gtest/gtest.h>

#include <thread>

#include "engine/platform.h"
#include "engine/testing/driver.h"

using namespace eng;

namespace {

// The tests expect to begin with no recorded calls and no live objects, and do not reset anything
// themselves, so building the fixture has to leave that state.
class FakeJava : public ::testing::Test {
protected:
    // Members are built in the order declared, so the environment is fetched before the driver
    // exists and must be obtainable without one.
    JNIEnv* env = fakejava::env();
    // Looks a method up the way the game does; the class reference is released by the caller.
    StaticMethod method(const char* name, const char* sig, const char* cls = "com/example/Main") {
        StaticMethod m;
        EXPECT_TRUE(getStaticMethod(m, cls, name, sig)) << name;
        return m;
    }
    // Returns a count, not a yes or no, so a test can tell one report from a repeated one. A count
    // of 0 for the bare prefix "fakejava:" means that no misuse was noted.
    int logged(const std::string& text) {
        int n = 0;
        for (const LogLine& l : d.logs().engine)
            if (l.text.find(text) != std::string::npos) ++n;
        return n;
    }
    eng::testing::Driver d;
};

}  // namespace

TEST_F(FakeJava, StaticCallsAreRecordedWithTheirArgumentsAsText) {
    // Results are set by method name alone and stay in force through the loop below, since
    // clearCalls drops only the record of calls.
    fakejava::setBoolResult("CheckInstalledAppVersion", true);
    fakejava::setFloatResult("getTotalDuration", 2.5f);
    // Moves off frame 0 so that the frame stored with each call can be told from a default.
    d.frame(7);
    // C variadic arguments carry no types, so the signature alone decides how they are read. Each
    // case pairs a signature with a call that matches it and the text expected for the arguments.
    struct Case {
        const char* method;
        const char* sig;
        std::function<void(JNIEnv*, const StaticMethod&)> call;
        std::vector<std::string> args;
    } cases[] = {
        {"hideMore", "()V", [](JNIEnv* e, const StaticMethod& m) { e->CallStaticVoidMethod(m.classID, m.methodID); },
         {}},
        {"setMultiTouch", "(Z)V",
         [](JNIEnv* e, const StaticMethod& m) { e->CallStaticVoidMethod(m.classID, m.methodID, JNI_TRUE); },
         {"true"}},
        {"language", "(I)V",
         [](JNIEnv* e, const StaticMethod& m) { e->CallStaticVoidMethod(m.classID, m.methodID, jint(-5)); },
         {"-5"}},
        {"showLeaderboard", "(Ljava/lang/String;)V",
         [](JNIEnv* e, const StaticMethod& m) {
             // The double space checks that the text is recorded unchanged.
             jstring s = e->NewStringUTF("white liquid  add");
             e->CallStaticVoidMethod(m.classID, m.methodID, s);
             e->DeleteLocalRef(s);
         },
         {"white liquid  add"}},
        {"submitScore", "(Ljava/lang/String;I)V",
         [](JNIEnv* e, const StaticMethod& m) {
             jstring s = e->NewStringUTF("board");
             e->CallStaticVoidMethod(m.classID, m.methodID, s, jint(1200));
             e->DeleteLocalRef(s);
         },
         {"board", "1200"}},
        {"sendEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V",
         [](JNIEnv* e, const StaticMethod& m) {
             // An empty string must stay an argument of its own, distinct from a null one, which
             // is recorded as "null" in the mixed case.
             jstring a = e->NewStringUTF("cat"), b = e->NewStringUTF(""), c = e->NewStringUTF("label");
             e->CallStaticVoidMethod(m.classID, m.methodID, a, b, c, jint(3));
             e->DeleteLocalRef(a);
             e->DeleteLocalRef(b);
             e->DeleteLocalRef(c);
         },
         {"cat", "", "label", "3"}},
        {"mixed", "(JFDSCB[ILjava/lang/String;)V",
         [](JNIEnv* e, const StaticMethod& m) {
             // Passing through variadic arguments turns a float into a double, and short, char and
             // byte into int, so the reader has to fetch the wider types. 1 << 40 does not fit in
             // 32 bits and shows that J is read at full width.
             e->CallStaticVoidMethod(m.classID, m.methodID, jlong(1) << 40, jfloat(0.5f), jdouble(-2.25), jshort(-3),
                                     jchar(65), jbyte(-1), fakejava::newIntArray({1, 2}), nullptr);
         },
         {"1099511627776", "0.5", "-2.25", "-3", "65", "-1", "[1, 2]", "null"}},
        {"variadicSlot", "(ZI)V",  // C callers use the table's variadic slot, C++ ones its V form
         [](JNIEnv* e, const StaticMethod& m) {
             e->functions->CallStaticVoidMethod(e, m.classID, m.methodID, JNI_FALSE, jint(9));
         },
         {"false", "9"}},
        {"viaA", "(ZI)V",
         [](JNIEnv* e, const StaticMethod& m) {
             // The A form takes an array of unions in place of variadic arguments, so the field
             // filled in each must fit its letter in the signature: z for Z, i for I.
             jvalue v[2];
             v[0].z = JNI_TRUE;
             v[1].i = 4;
             e->CallStaticVoidMethodA(m.classID, m.methodID, v);
         },
         {"true", "4"}},
        {"CheckInstalledAppVersion", "()Z",
         [](JNIEnv* e, const StaticMethod& m) { EXPECT_EQ(e->CallStaticBooleanMethod(m.classID, m.methodID), JNI_TRUE); },
         {}},
        {"isInternetAvailable", "()Z",
         [](JNIEnv* e, const StaticMethod& m) { EXPECT_EQ(e->CallStaticBooleanMethod(m.classID, m.methodID), JNI_FALSE); },
         {}},
        {"getTotalDuration", "(Ljava/lang/String;)F",
         [](JNIEnv* e, const StaticMethod& m) {
             jstring s = e->NewStringUTF("pour.mp3");
             EXPECT_EQ(e->CallStaticFloatMethod(m.classID, m.methodID, s), 2.5f);
             e->DeleteLocalRef(s);
         },
         {"pour.mp3"}},
        {"count", "()I",
         [](JNIEnv* e, const StaticMethod& m) { EXPECT_EQ(e->CallStaticIntMethod(m.classID, m.methodID), 0); }, {}},
        {"name", "()Ljava/lang/String;",
         [](JNIEnv* e, const StaticMethod& m) { EXPECT_EQ(e->CallStaticObjectMethod(m.classID, m.methodID), nullptr); },
         {}},
    };
    for (const Case& c : cases) {
        // Must come before the lookup and the call. A lookup that succeeds leaves no record, so
        // exactly one entry, the call itself, is expected afterwards.
        fakejava::clearCalls();
        StaticMethod m = method(c.method, c.sig);
        c.call(env, m);
        env->DeleteLocalRef(m.classID);
        ASSERT_EQ(fakejava::calls().size(), 1u) << c.method;
        const fakejava::Call& call = fakejava::calls()[0];
        EXPECT_EQ(call.cls, "com/example/Main");
        EXPECT_EQ(call.method, c.method);
        EXPECT_EQ(call.signature, c.sig);
        EXPECT_EQ(call.args, c.args) << c.method;
        EXPECT_TRUE(call.found);
        EXPECT_EQ(call.frame, 7u);
    }
    EXPECT_EQ(logged("fakejava:"), 0);
}

TEST_F(FakeJava, AMissingMethodIsAQuietMissThatIsRecorded) {
    fakejava::setMissing("com/example/Main", "showMore");
    StaticMethod m;
    // The lookup helper clears the exception raised by the miss, so the caller sees only false.
    // The miss still leaves one entry, marked as not found.
    EXPECT_FALSE(getStaticMethod(m, "com/example/Main", "showMore", "()V"));
    EXPECT_FALSE(fakejava::exceptionPending());
    ASSERT_EQ(fakejava::calls().size(), 1u);
    EXPECT_FALSE(fakejava::calls()[0].found);
    EXPECT_EQ(fakejava::calls()[0].signature, "()V");

    // Straight through the environment the miss leaves a pending exception, as a JVM does.
    jclass c = env->FindClass("com/example/Main");
    EXPECT_EQ(env->GetStaticMethodID(c, "showMore", "()V"), nullptr);
    EXPECT_EQ(env->ExceptionCheck(), JNI_TRUE);
    // Hands out a local reference of its own. Deleting it and clearing the pending exception are
    // separate duties, and both are done here.
    jthrowable t = env->ExceptionOccurred();
    EXPECT_NE(t, nullptr);
    env->DeleteLocalRef(t);
    env->ExceptionClear();
    EXPECT_EQ(env->ExceptionCheck(), JNI_FALSE);

    // Other classes and, once restored, the method itself are there.
    EXPECT_NE(env->GetStaticMethodID(c, "hideMore", "()V"), nullptr);
    // Passing false lifts the miss again; the same class reference then finds the method.
    fakejava::setMissing("com/example/Main", "showMore", false);
    EXPECT_NE(env->GetStaticMethodID(c, "showMore", "()V"), nullptr);
    env->DeleteLocalRef(c);
    // Nothing in this test deletes m.classID, so a count of 0 also shows that the failed lookup
    // released the class it had found.
    EXPECT_EQ(fakejava::liveObjects(), 0u);
    EXPECT_EQ(logged("fakejava:"), 0);
}

TEST_F(FakeJava, MethodIdsAreStablePerClassNameAndSignature) {
    jclass c = env->FindClass("A");
    jclass c2 = env->FindClass("A");
    jclass other = env->FindClass("B");
    EXPECT_NE(c, c2);  // each FindClass is a new local reference
    // The id depends on the name of the class, not on the reference used, so it agrees across two
    // references to A. A different signature or class gives another id.
    EXPECT_EQ(env->GetStaticMethodID(c, "m", "()V"), env->GetStaticMethodID(c2, "m", "()V"));
    EXPECT_NE(env->GetStaticMethodID(c, "m", "()V"), env->GetStaticMethodID(c, "m", "(I)V"));
    EXPECT_NE(env->GetStaticMethodID(c, "m", "()V"), env->GetStaticMethodID(other, "m", "()V"));
    for (jclass x : {c, c2, other}) env->DeleteLocalRef(x);
}

TEST_F(FakeJava, NativeCallbackValuesReadLikeJavaOnes) {
    jobjectArray paths = fakejava::newStringArray({"/sdcard/a.png", "", "c d"});
    ASSERT_EQ(env->GetArrayLength(paths), 3);
    std::vector<std::string> got;
    for (jsize i = 0; i < 3; ++i) {
        // Fetching an element creates a new local reference, which is why the loop deletes one on
        // each pass.
        auto s = static_cast<jstring>(env->GetObjectArrayElement(paths, i));
        got.push_back(jstringToString(env, s));
        env->DeleteLocalRef(s);
    }
    EXPECT_EQ(got, (std::vector<std::string>{"/sdcard/a.png", "", "c d"}));
    // Index 3 is one past the end of three elements: the answer is null with an exception pending,
    // which has to be cleared before further calls.
    EXPECT_EQ(env->GetObjectArrayElement(paths, 3), nullptr);
    EXPECT_EQ(env->ExceptionCheck(), JNI_TRUE);
    env->ExceptionClear();

    jintArray extras = fakejava::newIntArray({3, -1, 7});
    ASSERT_EQ(env->GetArrayLength(extras), 3);
    // The elements come as a copy, as the dropped change to 100 shows. Each Get needs its own
    // Release, whose mode decides whether the copy is written back, and pinned counts those still
    // outstanding.
    jint* p = env->GetIntArrayElements(extras, nullptr);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[0], 3);
    EXPECT_EQ(p[2], 7);
    p[0] = 100;
    env->ReleaseIntArrayElements(extras, p, JNI_ABORT);  // changes dropped
    p = env->GetIntArrayElements(extras, nullptr);
    EXPECT_EQ(p[0], 3);
    p[0] = 200;
    env->ReleaseIntArrayElements(extras, p, 0);  // changes written back
    p = env->GetIntArrayElements(extras, nullptr);
    EXPECT_EQ(p[0], 200);
    // Nothing was changed this time, so there is nothing to write back; the release is still
    // needed for the pinned count to reach 0.
    env->ReleaseIntArrayElements(extras, p, JNI_ABORT);
    EXPECT_EQ(fakejava::pinned(), 0u);

    jintArray none = fakejava::newIntArray({});
    EXPECT_EQ(env->GetArrayLength(none), 0);

    jobject self = fakejava::thisObject();
    EXPECT_EQ(self, fakejava::thisObject());
    // The object's class can be used like one from FindClass, and it is a local reference that has
    // to be deleted too.
    jclass cls = env->GetObjectClass(self);
    EXPECT_NE(env->GetStaticMethodID(cls, "taskbarRemoveCallback", "()V"), nullptr);
    env->DeleteLocalRef(cls);
    env->DeleteLocalRef(self);  // the calling object outlives its local reference
    EXPECT_EQ(self, fakejava::thisObject());
    EXPECT_EQ(logged("fakejava:"), 0);
}

TEST_F(FakeJava, MisuseIsReportedInsteadOfCrashing) {
    // The same stale handle is used for the second delete, the read and the release, to show that
    // a deleted reference is recognised and not followed.
    jstring s = env->NewStringUTF("x");
    env->DeleteLocalRef(s);
    env->DeleteLocalRef(s);                          // twice
    EXPECT_EQ(env->GetStringUTFChars(s, nullptr), nullptr);  // after deletion
    env->ReleaseStringUTFChars(s, "never handed out");
    jintArray a = fakejava::newIntArray({1});
    EXPECT_EQ(env->GetArrayLength(reinterpret_cast<jarray>(env->NewStringUTF("not an array"))), 0);
    jint local = 0;
    // The pointer is to a local variable, so the fake must neither copy from it nor free it.
    env->ReleaseIntArrayElements(a, &local, 0);
    jclass c = env->FindClass("com/example/Main");
    env->CallStaticVoidMethod(c, nullptr);  // no method
    jmethodID z = env->GetStaticMethodID(c, "flag", "()Z");
    env->CallStaticVoidMethod(c, z);  // a boolean method called as void: recorded, noted
    // Only the call on flag was recorded. The one with a null method has nothing to be recorded
    // under and leaves just a log line.
    EXPECT_EQ(fakejava::calls().size(), 1u);
    // Q is not a JNI type letter. The lookup accepts it, and the fault shows only at the call,
    // when the arguments have to be decoded.
    jmethodID broken = env->GetStaticMethodID(c, "broken", "(Q)V");
    env->CallStaticVoidMethod(c, broken, 1);
    env->DeleteLocalRef(c);

    EXPECT_EQ(logged("fakejava: DeleteLocalRef with an unknown or deleted reference"), 1);
    EXPECT_EQ(logged("fakejava: GetStringUTFChars with an unknown or deleted reference"), 1);
    EXPECT_EQ(logged("fakejava: ReleaseStringUTFChars of characters never handed out"), 1);
    EXPECT_EQ(logged("fakejava: GetArrayLength of something that is not an array"), 1);
    EXPECT_EQ(logged("fakejava: ReleaseIntArrayElements of elements never handed out"), 1);
    EXPECT_EQ(logged("fakejava: CallStaticVoidMethod with an unknown method"), 1);
    EXPECT_EQ(logged("fakejava: CallStaticVoidMethod on flag()Z"), 1);
    EXPECT_EQ(logged("fakejava: CallStaticVoidMethod with a malformed signature (Q)V"), 1);
}

TEST_F(FakeJava, EveryOtherJniCallIsLoggedAndAnswersZero) {
    jclass c = env->FindClass("com/example/Main");
    // Entries the fake does not implement answer zero or null and log their name, so code that
    // strays into them can be traced from the log.
    EXPECT_EQ(env->GetFieldID(c, "f", "I"), nullptr);
    EXPECT_EQ(env->GetStaticIntField(c, nullptr), 0);
    EXPECT_EQ(env->NewObject(c, nullptr, 1, 2), nullptr);
    EXPECT_EQ(env->GetStringLength(nullptr), 0);
    env->MonitorEnter(c);
    env->DeleteLocalRef(c);
    EXPECT_EQ(logged("fakejava: unsupported JNI call GetFieldID"), 1);
    EXPECT_EQ(logged("fakejava: unsupported JNI call GetStaticIntField"), 1);
    EXPECT_EQ(logged("fakejava: unsupported JNI call NewObjectV"), 1);  // NewObject goes through NewObjectV
    EXPECT_EQ(logged("fakejava: unsupported JNI call GetStringLength"), 1);
    EXPECT_EQ(logged("fakejava: unsupported JNI call MonitorEnter"), 1);
    // Among the few calls here that are answered properly: it gives a real version number, not
    // zero.
    EXPECT_EQ(env->GetVersion(), JNI_VERSION_1_6);
}

TEST_F(FakeJava, ResetFreesEverythingAndInvalidatesOldReferences) {
    jstring s = fakejava::newString("kept?");
    env->GetStringUTFChars(s, nullptr);  // left pinned on purpose
    fakejava::newStringArray({"a"});
    fakejava::setMissing("X", "y");
    fakejava::setBoolResult("b", true);
    StaticMethod m;
    // A miss is recorded as well, so the call list is not empty when the reset comes.
    getStaticMethod(m, "X", "y", "()V");
    EXPECT_GT(fakejava::liveObjects(), 0u);
    EXPECT_EQ(fakejava::pinned(), 1u);

    // Clears objects, pinned characters, recorded calls and settings together. The checks after it
    // take these in turn.
    fakejava::reset();
    EXPECT_EQ(fakejava::liveObjects(), 0u);
    EXPECT_EQ(fakejava::pinned(), 0u);
    EXPECT_TRUE(fakejava::calls().empty());
    EXPECT_EQ(env->GetStringUTFLength(s), 0);  // the old handle is gone, not reused
    EXPECT_TRUE(getStaticMethod(m, "X", "y", "()V"));  // settings are back to every method present
    // This time the lookup succeeded, so the class reference belongs to the test and is released
    // here.
    env->DeleteLocalRef(m.classID);
    jclass b = env->FindClass("X");
    jmethodID id = env->GetStaticMethodID(b, "b", "()Z");
    // The true set for "b" before the reset no longer applies, and the default answer is false.
    EXPECT_EQ(env->CallStaticBooleanMethod(b, id), JNI_FALSE);
    env->DeleteLocalRef(b);
}

TEST_F(FakeJava, ThreadsMayUseTheEnvironmentAtOnce) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The number is captured by value because the loop variable changes while the threads run.
        threads.emplace_back([t] {
            JNIEnv* e = jniEnv();
            for (int i = 0; i < 500; ++i) {
                // Text such as "2:17" is unique to one thread and one pass, so a string mixed up
                // between threads cannot pass for the right one.
                const std::string text = std::to_string(t) + ":" + std::to_string(i);
                jstring s = fakejava::newString(text);
                // A mismatch ends the whole process, not just this test.
                if (jstringToString(e, s) != text) std::abort();
                e->DeleteLocalRef(s);
            }
        });
    }
    // The threads must have finished before the counts are read, and a std::thread destroyed
    // without being joined would terminate the program. The 4 x 500 strings must then have left no
    // object and no pinned characters behind.
    for (auto& th : threads) th.join();
    EXPECT_EQ(fakejava::liveObjects(), 0u);
    EXPECT_EQ(fakejava::pinned(), 0u);
}
