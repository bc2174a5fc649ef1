/*
 * Holds the settings that burger screens hand to the kitchen frame and its tool panel, so a change
 * here reaches each caller. The scene functions at the end let other code open three of the
 * screens without including their class headers.
 */
#include "dishes/burger/burger_screens.h"

#include "dishes/burger/burger_view1.h"
#include "dishes/burger/burger_view2.h"
#include "dishes/burger/burger_view3.h"
#include "frame/kit/kit_effects.h"

namespace burger {

void begin(kitchen::KitchenFrame& f, eng::Layer* screen, const char* name, bool iris, kitchen::Click take) {
    kitchen::KitchenFrame::Start start;
    start.name = name;
    start.startLock = 3;
    start.hintZ = 20;
    start.settingZ = 100;
    start.iris = iris;
    f.begin(screen, start);
    f.useShape(kitchen::KitchenFrame::Shape::KeptTag);
    f.takeStyle.click = take;
    f.pageStyle.click = kitchen::Click::Button;
}

kitchen::ToolPanel::Config panel(const char* format, int tools) {
    std::vector<std::string> pictures;
    // With tools = 3 the format is filled with 1, 2 and 3; zero tools give an empty list.
    for (int k = 1; k <= tools; ++k) pictures.push_back(getFormatedString(format, k));
    return kitchen::ToolPanel::Config::keptTags(std::move(pictures));
}

kitchen::KitchenFrame::Finish finish() {
    kitchen::KitchenFrame::Finish f;
    f.vocalAfter = 1;
    return f;
}

}  // namespace burger

eng::Scene* makeBurgerView1Scene() { return BurgerView1::createScene(); }
eng::Scene* makeBurgerView2Scene() { return BurgerView2::createScene(); }
eng::Scene* makeBurgerView3Scene() { return BurgerView3::createScene(); }
