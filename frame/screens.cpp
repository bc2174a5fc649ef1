#include "frame/screens.h"

#include "frame/splash_screen.h"
#include "frame/stand_in.h"

eng::Scene* makeSplashScene() { return SplashScreen::createScene(); }

eng::Scene* makeLevelScreenScene() { return StandInScene::createScene("LevelScreen"); }
