// The platform facade: static calls into the application's Java part, and the stored entries of
// the rewarded video. A Java method that is missing makes the call a no-op (false, 0 or empty).
#pragma once

#include <string>

class demoClass {
public:
    demoClass() = delete;

    // Called by the screens.
    static void VaskPromotion_ShowHomeScreenPopup(bool show);
    static void VaskPromotion_HideMoreButton();
    static void ShowFullScreenAd();
    static void showVideoAd(const std::string& key);
    static bool isItemUnlock(const std::string& key);
    static void MoreAppBTNOnClickListener(bool flag);
    static void getInstance();
    static void Initialize_AdmobBanner();
    static void LoadVaskPromotion();
    static void ScaleMyView_Global();

    // Offered, called by nothing in the game.
    static void VaskPromotion_ShowMoreButton();
    static void Show_Banner();
    static void Hide_Banner();
    static void Show_Small_Ad();
    static void Hide_Small_Ad();
    static void CheckInternetConnection();
    static bool isNewVersionOfAppInstalled();
    static float GetSoundDuration(const char* file);
    static void signIn();
    static void signOut();
    static bool isSignInLeaderboard();
    static void submitScore(int score, const char* board);
    static void showLeaderboard(const char* board);
    static void rateThisApp();
    static void setMultiTouchOn(bool on);
    static bool isAdVisible();
    static bool isGameAvailable(const char* name);
    static std::string addPath();
    static void saveToGallry(const std::string& path);
    static void Open_Share_Sheet();
    static void StartAnimation();
    static void StopAnimation();
    static void OpenCamera();
    static void CloseCamera();
    static void My_LanguageCodeIs(int code);
};
