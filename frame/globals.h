// Process-wide game state. Every screen uses these by name; eng::appReset() puts them back to
// their load values.
#pragma once

#include <string>
#include <vector>

class CoinCount;
class SettingPanel;

extern int ChoisePlayArea;                              // chosen dish, 0..12 (3 at load)
extern std::vector<std::string> StoerString;            // recorded rating captions of the dish
extern std::vector<std::string> InstructionStoerString; // instruction texts of the dish
extern bool ViewFail;                                   // the dish was lost
extern CoinCount* CoinClass;                            // coin box of the running screen, or null
extern SettingPanel* setting;                           // settings overlay of the running screen, or null
extern bool Supermarketviewstart;                       // the supermarket is open
extern bool isIphone5;                                  // wide-screen branch
extern int I5_Width;                                    // edge offset of the wide-screen branch
extern float BtnScaleY;                                 // supermarket x scale
extern float ProgressBarSpeed;                          // timing-meter rise per frame
extern int music;                                       // 1 on, 0 off
extern int effects;                                     // 1 on, 0 off
extern bool isFirstTimeScale;                           // banner squeeze done this process
extern float ScalePixels;                               // banner pixel count + 1
extern bool isMoreAppShowFromService;
extern bool isshowFullAdAtLevelScreenFromService;
extern std::string MoreAppPath;
extern std::vector<std::string> MoreAppImgPath;
extern std::vector<std::string> MoreAppImgUrl;
extern std::vector<std::string> MoreAppBTNImgPath;
extern std::vector<std::string> MoreAppBTNImgUrl;
extern std::vector<int> MoreAppExtras;
extern int MoreInterstitialDisplayRate;
extern int MoreInterstitialRefreshRate;
extern int MoreBTNRefreshRate;
extern bool FullAdClosed;

// Stored key of a dish's done flag: the byte 0x10, then "ViewIsDone<index>".
std::string doneFlagKey(int dish);
