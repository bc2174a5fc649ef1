#include "dishes/samosa/samosa_screens.h"

#include "dishes/samosa/samosa_view2.h"
#include "frame/stand_in.h"

eng::Scene* makeSamosaView1Scene() { return StandInScene::createScene("SamosaView1"); }
eng::Scene* makeSamosaView2Scene() { return SamosaView2::createScene(); }
eng::Scene* makeSamosaView3Scene() { return StandInScene::createScene("SamosaView3"); }
