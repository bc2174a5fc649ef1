#include "supermarket/dish_entry.h"

#include "dishes/brownie/brownie_view.h"
#include "dishes/macaroni/macaroni_view.h"
#include "dishes/milkshake/milkshake_view.h"
#include "dishes/noodles/noodles_view.h"
#include "dishes/pizza/pizza_view.h"
#include "dishes/burger/burger_view.h"
#include "dishes/icecream/ice_cream_view.h"
#include "dishes/panipuri/pani_puri_start1.h"
#include "dishes/salad/rainbow_salad_view.h"
#include "dishes/samosa/samosa_view.h"
#include "dishes/spaghetti/spaghetti_view.h"
#include "dishes/taco/taco_view.h"
#include "dishes/trifle/triffle_view.h"
#include "engine/director.h"
#include "engine/widgets.h"
#include "supermarket/shelves.h"

namespace {

template <const char* Name>
eng::Scene* standIn() {
    return DishStandIn::createScene(Name);
}

constexpr char kSpaghetti[] = "SpaghettiView";
constexpr char kBurger[] = "BurgerView";
constexpr char kTaco[] = "TacoView";
constexpr char kPizza[] = "PizzaView";

// In book order. A dish's row swaps its stand-in for the real createScene once its screen exists.
const DishEntry kFirstScreens[kDishCount] = {
    {"SamosaView", &SamosaView::createScene},
    {"PaniPuriStart1", &PaniPuriStart1::createScene},
    {kSpaghetti, &SpaghettiView::createScene},
    {"Macaroni_view", &Macaroni_view::createScene},
    {"NoodlesView", &NoodlesView::createScene},
    {"Triffle_View", &Triffle_View::createScene},
    {"Brownie_View", &Brownie_View::createScene},
    {"milkshakeview", &milkshakeview::createScene},
    {"Rainbow_Salad_View", &Rainbow_Salad_View::createScene},
    {kBurger, &BurgerView::createScene},
    {kTaco, &TacoView::createScene},
    {kPizza, &PizzaView::createScene},
    {"IceCreamView", &IceCreamView::createScene},
};

}  // namespace

const DishEntry* firstKitchenScreen(int dish) {
    return dish >= 0 && dish < kDishCount ? &kFirstScreens[dish] : nullptr;
}

eng::Scene* createFirstKitchenScene(int dish) {
    const DishEntry* e = firstKitchenScreen(dish);
    return e ? e->createScene() : nullptr;
}

eng::Scene* DishStandIn::createScene(const std::string& screen) {
    eng::Scene* scene = eng::Scene::create();
    if (DishStandIn* layer = create(screen)) scene->addChild(layer);
    return scene;
}

DishStandIn* DishStandIn::create(const std::string& screen) { return eng::createWith<DishStandIn>(screen); }

bool DishStandIn::initWith(const std::string& screen) {
    if (!eng::Layer::init()) return false;
    screen_ = screen;
    className_ = screen + " (stand-in)";
    const eng::Size win = eng::Director::getInstance()->winSize();
    eng::Label* label = eng::Label::createWithSystemFont(className_, "Arial", 40);
    label->setPosition(win.width / 2, win.height / 2);
    addChild(label);
    return true;
}
