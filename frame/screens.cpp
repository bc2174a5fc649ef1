#include "frame/screens.h"

#include "frame/stand_in.h"

eng::Scene* makeSplashScene() { return StandInScene::createScene("SplashScreen"); }

eng::Scene* makeLevelScreenScene() { return StandInScene::createScene("LevelScreen"); }
