/*
 * Builds each screen's scene behind a free function, so a caller needs one small header and not
 * the header of the screen class.
 */
#include "frame/screens.h"

#include "frame/level_screen.h"
#include "frame/main_screen.h"
#include "frame/splash_screen.h"
#include "supermarket/supermarket_view.h"

eng::Scene* makeSplashScene() { return SplashScreen::createScene(); }

eng::Scene* makeLevelScreenScene() { return LevelScreen::createScene(); }

eng::Scene* makeMainScreenScene() { return MainScreen::createScene(); }

eng::Scene* makeSupermarketScene() { return SupermarketView1::createScene(); }
