// Native methods of the Java bridge class. Each copies its arguments on the calling Java thread
// and queues its effect onto the main thread (run at the start of the next frame).
#pragma once

#include <jni.h>

#include <string>

// JNI name of the bridge class's methods, from the build's bridge class path.
#ifndef GAME_BRIDGE_JNI_PREFIX
#define GAME_BRIDGE_JNI_PREFIX Java_com_tumblestew_cooking_NativeBridge
#endif
#define GAME_JNI_CAT2(a, b) a##_##b
#define GAME_JNI_CAT(a, b) GAME_JNI_CAT2(a, b)
#define BRIDGE_JNI(method) GAME_JNI_CAT(GAME_BRIDGE_JNI_PREFIX, method)

extern "C" {
JNIEXPORT void JNICALL BRIDGE_JNI(getMorePath)(JNIEnv* env, jobject thiz, jstring path);
JNIEXPORT void JNICALL BRIDGE_JNI(isMoreAppShowFromService)(JNIEnv* env, jobject thiz, jboolean value);
JNIEXPORT void JNICALL BRIDGE_JNI(isshowFullAdAtLevelScreenFromService)(JNIEnv* env, jobject thiz, jboolean value);
JNIEXPORT void JNICALL BRIDGE_JNI(PauseView)(JNIEnv* env, jobject thiz);
JNIEXPORT void JNICALL BRIDGE_JNI(ResumeView)(JNIEnv* env, jobject thiz);
JNIEXPORT void JNICALL BRIDGE_JNI(FullAdClosedCallback)(JNIEnv* env, jobject thiz, jboolean value);
JNIEXPORT void JNICALL BRIDGE_JNI(getMoreAppImgPath)(JNIEnv* env, jobject thiz, jobjectArray paths, jobjectArray urls);
JNIEXPORT void JNICALL BRIDGE_JNI(getMoreAppBtnImgPath)(JNIEnv* env, jobject thiz, jobjectArray paths,
                                                        jobjectArray urls);
JNIEXPORT void JNICALL BRIDGE_JNI(getMoreAppExtras)(JNIEnv* env, jobject thiz, jintArray extras);
JNIEXPORT void JNICALL BRIDGE_JNI(getReward)(JNIEnv* env, jobject thiz, jint amount);
JNIEXPORT void JNICALL BRIDGE_JNI(videoFailCallback)(JNIEnv* env, jobject thiz);
JNIEXPORT void JNICALL BRIDGE_JNI(InternetFalseCallback)(JNIEnv* env, jobject thiz);
JNIEXPORT void JNICALL BRIDGE_JNI(InternetTrueCallback)(JNIEnv* env, jobject thiz);
JNIEXPORT void JNICALL BRIDGE_JNI(SignInSuccessfully)(JNIEnv* env, jobject thiz);
JNIEXPORT void JNICALL BRIDGE_JNI(SignOutSuccessfully)(JNIEnv* env, jobject thiz);
JNIEXPORT void JNICALL BRIDGE_JNI(ScaleMyView)(JNIEnv* env, jobject thiz, jstring pixels);
}

// Registers the callbacks on a Java class (RegisterNatives); false when the class or a method is
// not there (the pending exception is cleared).
bool registerBridgeNatives(JNIEnv* env, const char* className);

// Registers the callbacks by name in the engine's registry (the runner's "callback" command).
void registerBridgeCallbacks();

// Decimal text to int (the banner callback's pixel count): leading blanks, an optional sign,
// digits up to the first non-digit; 0 without digits; out-of-range values clamp.
int parseDecimalClamped(const std::string& text);
