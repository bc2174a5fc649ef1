/*
 * Each function hands out the scene of one screen class, so that a screen can open another without
 * including that class's header.
 */
#include "dishes/panipuri/panipuri_screens.h"

#include "dishes/panipuri/pani_puri_start1.h"
#include "dishes/panipuri/pani_puri_start2.h"
#include "dishes/panipuri/panipuri_view1.h"
#include "dishes/panipuri/panipuri_view2.h"

eng::Scene* makePanipuriView1Scene() { return PanipuriView1::createScene(); }
eng::Scene* makePanipuriView2Scene() { return PanipuriView2::createScene(); }
eng::Scene* makePaniPuriStart2Scene() { return PaniPuriStart2::createScene(); }
eng::Scene* makePaniPuriStart1Scene() { return PaniPuriStart1::createScene(); }
