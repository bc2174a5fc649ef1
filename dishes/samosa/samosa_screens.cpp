#include "dishes/samosa/samosa_screens.h"

#include "frame/stand_in.h"

eng::Scene* makeSamosaView1Scene() { return StandInScene::createScene("SamosaView1"); }
