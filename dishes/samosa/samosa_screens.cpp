#include "dishes/samosa/samosa_screens.h"

#include "dishes/samosa/samosa_view1.h"
#include "dishes/samosa/samosa_view2.h"
#include "dishes/samosa/samosa_view3.h"

eng::Scene* makeSamosaView1Scene() { return SamosaView1::createScene(); }
eng::Scene* makeSamosaView2Scene() { return SamosaView2::createScene(); }
eng::Scene* makeSamosaView3Scene() { return SamosaView3::createScene(); }
