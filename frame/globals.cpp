/*
 * Defines the mutable state that the game's parts share, and puts it back to its starting values
 * on request. Each starting value stands twice, in the definition and in appReset, and both must
 * change together, or a reset would differ from a fresh start. The bridge callbacks write several
 * of these variables from the main thread; there is no lock.
 */
#include "frame/globals.h"

#include <cstdio>

#include "engine/platform.h"
#include "frame/bridge/settings.h"

int ChoisePlayArea = 3;
std::vector<std::string> StoerString;
std::vector<std::string> InstructionStoerString;
bool ViewFail = false;
// appReset sets these two pointers to null without deleting anything, so freeing the objects is
// not its job.
CoinCount* CoinClass = nullptr;
SettingPanel* setting = nullptr;
bool Supermarketviewstart = false;
bool isIphone5 = false;
int I5_Width = 0;
float BtnScaleY = 1.0f;
float ProgressBarSpeed = 1.5f;
int music = 1;
int effects = 1;
bool isFirstTimeScale = false;
// A percentage: 100 means the factor 1.0 in ScaleMyView_Global. The banner callback overwrites it
// with its pixel count plus one.
float ScalePixels = 100.0f;
bool isMoreAppShowFromService = false;
bool isshowFullAdAtLevelScreenFromService = false;
std::string MoreAppPath;
std::vector<std::string> MoreAppImgPath;
std::vector<std::string> MoreAppImgUrl;
std::vector<std::string> MoreAppBTNImgPath;
std::vector<std::string> MoreAppBTNImgUrl;
std::vector<int> MoreAppExtras;
// These three rates hold until setMoreAppExtras replaces them with the first values of its array.
int MoreInterstitialDisplayRate = 3;
int MoreInterstitialRefreshRate = 3;
int MoreBTNRefreshRate = 3;
bool FullAdClosed = false;

// Dish 7 gives the byte 0x10 followed by ViewIsDone7. That leading byte is part of the key, so an
// entry stored without it would not be found. The longest int takes 11 characters, 23 bytes in all
// with the terminator, so the buffer can't cut a key short.
std::string doneFlagKey(int dish) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "\x10" "ViewIsDone%d", dish);
    return buf;
}

namespace eng {

void appReset() {
    ChoisePlayArea = 3;
    StoerString.clear();
    InstructionStoerString.clear();
    ViewFail = false;
    CoinClass = nullptr;
    setting = nullptr;
    Supermarketviewstart = false;
    isIphone5 = false;
    I5_Width = 0;
    BtnScaleY = 1.0f;
    ProgressBarSpeed = 1.5f;
    music = 1;
    effects = 1;
    isFirstTimeScale = false;
    ScalePixels = 100.0f;
    isMoreAppShowFromService = false;
    isshowFullAdAtLevelScreenFromService = false;
    MoreAppPath.clear();
    MoreAppImgPath.clear();
    MoreAppImgUrl.clear();
    MoreAppBTNImgPath.clear();
    MoreAppBTNImgUrl.clear();
    MoreAppExtras.clear();
    MoreInterstitialDisplayRate = 3;
    MoreInterstitialRefreshRate = 3;
    MoreBTNRefreshRate = 3;
    FullAdClosed = false;
    // Also drops class paths, tracking id and address set by tests, and reads the environment
    // again.
    gameconfig::reset();
    // Other areas' resets go below.
}

}  // namespace eng
