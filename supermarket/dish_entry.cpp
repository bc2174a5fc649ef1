/*
 * Maps a dish index to the class name and scene factory of its first kitchen screen. The row
 * number is the index, so the rows must stay in the order of the shop data, and a new dish needs
 * both a row and a larger kDishCount. The rows hold function pointers, so no scene is built until
 * one is asked for.
 */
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
#include "supermarket/shelves.h"

namespace {

// In book order.
const DishEntry kFirstScreens[kDishCount] = {
    {"SamosaView", &SamosaView::createScene},
    {"PaniPuriStart1", &PaniPuriStart1::createScene},
    {"SpaghettiView", &SpaghettiView::createScene},
    {"Macaroni_view", &Macaroni_view::createScene},
    {"NoodlesView", &NoodlesView::createScene},
    {"Triffle_View", &Triffle_View::createScene},
    {"Brownie_View", &Brownie_View::createScene},
    {"milkshakeview", &milkshakeview::createScene},
    {"Rainbow_Salad_View", &Rainbow_Salad_View::createScene},
    {"BurgerView", &BurgerView::createScene},
    {"TacoView", &TacoView::createScene},
    {"PizzaView", &PizzaView::createScene},
    {"IceCreamView", &IceCreamView::createScene},
};

}  // namespace

const DishEntry* firstKitchenScreen(int dish) {
    // 0 gives SamosaView and 12 gives IceCreamView; -1 and 13 give null.
    return dish >= 0 && dish < kDishCount ? &kFirstScreens[dish] : nullptr;
}

eng::Scene* createFirstKitchenScene(int dish) {
    const DishEntry* e = firstKitchenScreen(dish);
    return e ? e->createScene() : nullptr;
}
