// The rainbow salad's first tools: the tray and the serving bowl, the five fruits and the sixth
// produce carried to the tray and cut there with knife strokes, their cut result carried into the
// bowl (or onto the cutting plate), and the three toppings tipped in on the meter.
#include <string>

#include "dishes/salad/rainbow_salad_steps.h"
#include "dishes/salad/rainbow_salad_view.h"
#include "engine/action.h"
#include "engine/platform.h"
#include "frame/kit/captions.h"
#include "frame/kit/kit_effects.h"
#include "frame/kit/kit_particles.h"
#include "frame/kit/setting_panel.h"

using eng::Vec2;
using kitchen::hits;
using kitchen::S;
using namespace kitchen::names;
using namespace salad;

namespace {

const char* const kKnifeSound = "knife cut.mp3";

const char* const kToppingBowls[3] = {"rainbow_barry_bowl_1.png", "rainbow_barry_bowl_2.png", "rainbow_leaf_bowl_move.png"};
const Vec2 kKnifeHome(552, 337);
// The tray's drop area: a fruit whose box meets it is laid on the tray.
const eng::Rect kTrayDrop(369, 253, 347, 138);
// Above the serving bowl: the cut result is dropped when its box holds this point (sx, sy).
const Vec2 kOverBowl(167, 415);
// The sixth produce's cut result set down on the cutting plate (the plate at its first place).
const Vec2 kSlicesOnPlate(185, 327);
const Vec2 kBowlOver(347, 495);
// Where the knife stands between strokes, by row (0 half apple, 1 half orange, 2 banana) and
// column; the stops not listed are (0, 0).
const Vec2 kKnifeStops[3][6] = {
    {{505, 322}, {481, 322}, {454, 322}, {426, 322}, {400, 322}, {}},
    {{511, 316}, {491, 316}, {471, 316}, {451, 316}, {431, 316}, {}},
    {{}, {599, 328}, {550, 318}, {501, 328}, {}, {}},
};
// The press zones of a knife stroke: the turned knife's, the sideways knife's.
const eng::Rect kTurnedKnifeZone(476, 300, 534, 100);
const eng::Rect kSidewaysKnifeZone(270, 253, 450, 140);

const Vec2 kRedBerryFall[5] = {{93, 370}, {117, 394}, {153, 369}, {194, 383}, {234, 368}};
const Vec2 kToppingFall[13] = {{96, 375},  {121, 383}, {124, 358}, {133, 334}, {151, 374}, {161, 349}, {173, 398},
                               {191, 353}, {216, 335}, {206, 375}, {234, 368}, {225, 391}, {249, 380}};

// A knife stroke's way, from the knife's place at the press to the release.
enum class Way { Down, Right, Sideways };

// The panel tool of a produce.
int produceTool(int fruit) { return fruit == kSixth ? 11 : 2 + fruit; }

Vec2 knifeStop(int row, int column) {
    if (row < 0 || row > 2 || column < 0 || column > 5) return Vec2();
    const Vec2 p = kKnifeStops[row][column];
    return S(p.x, p.y);
}

Vec2 pieceSpot(int k) { return Vec2((713.0f - 31.0f * float(k)) * kitchen::sx() - 100, 326 * kitchen::sy()); }

// The pieces a fruit is cut into after its halving (or its peel).
struct PiecesPhase {
    float percent;      // taken off the fruit a stroke
    int row;            // of the knife stops
    int columnShift;    // the knife's next stop: column counter + shift
    int end;            // the counter's value after the last piece
    int lastPiece;      // pieces 0 to this are hidden when it is done
    const char* slice;  // the board slice's picture when done (null: as it is)
};
const PiecesPhase& piecesOf(int fruit) {
    static const PiecesPhase apple{16.66f, 0, 1, 5, 4, nullptr};
    static const PiecesPhase orange{16.66f, 1, 0, 6, 5, "rainbow_orange_done_pieces.png"};
    static const PiecesPhase banana{25, 2, 1, 4, 5, "rainbow_banana_done.png"};
    return fruit == kApple ? apple : fruit == kOrange ? orange : banana;
}

}  // namespace

void Rainbow_Salad_View::fruitTool(int k) {
    switch (k) {
        case 0:
            play("object entry.mp3");
            kitchen::slideIn(
                {tray_}, kSlideIn, true,
                [this] {
                    trayShadow_->setVisible(true);
                    stepDone(0, tray_, true);
                },
                [this] { release(0, 1, true); });
            break;
        case 1:
            play("object entry.mp3");
            kitchen::slideIn(
                {servingBack_, servingFront_}, kSlideIn, true,
                [this] {
                    servingShadow_->setVisible(true);
                    stepDone(1, servingFront_, true);
                },
                [this] {
                    release(1, 2, true);
                    fruit_ = kApple;
                });
            break;
        case 2:
        case 3:
        case 4:
        case 5:
        case 6: takeProduce(k - 2); break;
        case 7:
        case 8:
        case 9: bringToppingBowl(kToppingBowls[k - 7], kRedBerries + (k - 7)); break;
        case 10:
            play("object entry.mp3");
            kitchen::slideIn(
                {cuttingPlate_}, kSlideIn, true, [this] { stepDone(10, cuttingPlate_, true); },
                [this] {
                    release(10, 11, true);
                    fruit_ = kSixth;
                });
            break;
        case 11: takeProduce(kSixth); break;
        default: break;
    }
}

// The produce follows the finger from the tool; its tag says which one it is.
void Rainbow_Salad_View::takeProduce(int fruit) {
    f_.carrier->setTexture(kFullFruits[fruit]);
    f_.carrier->setPosition(f_.lastTouch);
    f_.carrier->setTag(fruit);
    f_.objectDrag = true;
    hideSettingOnShare();
    armed_ = kProduceCarried;
}

void Rainbow_Salad_View::bringToppingBowl(const char* picture, int armed) {
    play("object entry.mp3");
    f_.carrier->setPosition(kBowlOver.x, kBowlOver.y + 1000);
    f_.carrier->setTexture(picture);
    f_.carrier->runAction(eng::Sequence::create(eng::EaseBackOut(eng::MoveTo::create(0.5, kBowlOver)),
                                                eng::CallFunc::create([this, armed] { meterStart(armed); })));
}

// ---- the produce to the tray ------------------------------------------------------------------

void Rainbow_Salad_View::dragProduce(Vec2 p) {
    f_.carrier->setPosition(p);
    if (!f_.carrier->boundingBox().intersectsRect(kTrayDrop)) return;
    f_.objectDrag = false;
    armed_ = kNone;
    showSettingOnShare();
    f_.toolInUse = true;
    const int tag = f_.carrier->tag();
    f_.carrier->runAction(eng::Sequence::create(eng::MoveTo::create(0.5, kFruitPlaces[tag]),
                                                eng::CallFunc::create([this, tag] { layOnTray(tag); })));
}

// The produce on the tray and the knife over it, in the place and shape its first cut wants.
void Rainbow_Salad_View::layOnTray(int tag) {
    park(f_.carrier);
    fruits_[tag]->setVisible(true);
    knife_->setVisible(true);
    knife_->setPosition(kKnifeHome);
    switch (tag) {
        case kPineapple:
            knife_->setPosition(518, 372);
            knife_->setScale(1, 1.3f);
            break;
        case kOrange:
            knife_->setPosition(571, 343);
            knife_->setScale(1);
            break;
        case kStrawberry:
            knife_->setPosition(546, 347);
            knife_->setScale(1);
            break;
        case kSixth:
            knife_->setRotation(90);
            knife_->setTag(kKnifeSideways);
            knife_->setPosition(550, 333);
            knife_->setScaleY(1.5f);
            break;
        default: break;
    }
    armed_ = kKnife;
    if (tag == kBanana) {
        knife_->setVisible(false);
        armed_ = kPeel;
        ShowHint(4);
    }
}

// Let go before the tray: the produce goes back to its tool, which can be taken again (or the
// produce itself on its way).
void Rainbow_Salad_View::releaseProduce() {
    const int tag = f_.carrier->tag();
    f_.items.goBack(f_.carrier, f_.panel.tool(produceTool(tag))->position(), kitchen::WayBack::glide(0.2f), [this] {
        park(f_.carrier);
        f_.carrier->setTag(-1);
        f_.toolInUse = false;
        ViewCompletAfterHint();
    });
}

// The produce taken again on its way back to its tool: the finger carries it on.
void Rainbow_Salad_View::retakeProduce(Vec2 p) {
    if (!f_.items.retake(f_.carrier, p)) return;
    f_.objectDrag = true;
    hideSettingOnShare();
}

void Rainbow_Salad_View::peelBanana(Vec2 p) {
    eng::ProgressTimer* banana = fruits_[kBanana];
    if (!hits(this, banana, p)) return;
    TapSound();
    f_.hideHint();
    banana->setSprite(eng::Sprite::create("rainbow_banana_2.png"));
    AddParticle(this, banana->position());
    knife_->setVisible(true);
    knife_->setPosition(588, 328);
    knife_->setScale(1);
    armed_ = kKnife;
}

// ---- the knife --------------------------------------------------------------------------------

// A stroke starts from the knife's place: with the turned knife only in its zone, with the
// sideways knife in its zone or the large box, with any other in the large box (from the knife's
// centre, 500 either side and 1000 up).
void Rainbow_Salad_View::knifePress(Vec2 p) {
    if (!knife_->isVisible()) return;
    const int tag = knife_->tag();
    const Vec2 c = knife_->boundingBox().center();
    const bool start = (tag == kKnifeTurned && kTurnedKnifeZone.containsPoint(p)) ||
                       (tag == kKnifeSideways && kSidewaysKnifeZone.containsPoint(p)) ||
                       (tag != kKnifeTurned && eng::Rect(c.x - 500, c.y, 1000, 1000).containsPoint(p));
    if (!start) return;
    f_.objectDrag = true;
    hideSettingOnShare();
    strokeStart_ = knife_->position();
}

// A knife stroke's release: the carried item's tag picks the phase, and a stroke that goes the
// phase's way cuts (with the knife's sound); any other changes nothing (only the whole apple still
// sounds the knife).
void Rainbow_Salad_View::stroke(Vec2 end) {
    struct Phase {
        int tag;
        Way way;
        int fruit;
        void (Rainbow_Salad_View::*cut)(int fruit);
        bool soundsAnyway;
    };
    static const Phase kPhases[] = {
        {kApple, Way::Down, kApple, &Rainbow_Salad_View::halve, true},
        {kOrange, Way::Down, kOrange, &Rainbow_Salad_View::halve, false},
        {kPineapple, Way::Down, kPineapple, &Rainbow_Salad_View::reshape, false},
        {kPineapple2, Way::Down, kPineapple, &Rainbow_Salad_View::cutSidePiece, false},
        {kPineapple3, Way::Down, kPineapple, &Rainbow_Salad_View::reshape, false},
        {kPineapple4, Way::Right, kPineapple, &Rainbow_Salad_View::slicesOnTray, false},
        {kBanana, Way::Down, kBanana, &Rainbow_Salad_View::cutPiece, false},
        {kStrawberry, Way::Down, kStrawberry, &Rainbow_Salad_View::reshape, false},
        {kStrawberry2, Way::Right, kStrawberry, &Rainbow_Salad_View::slicesOnTray, false},
        {kSixth, Way::Sideways, kSixth, &Rainbow_Salad_View::cutSixth, false},
        {kHalfOrange, Way::Down, kOrange, &Rainbow_Salad_View::cutPiece, false},
        {kHalfApple, Way::Down, kApple, &Rainbow_Salad_View::cutPiece, false},
    };
    strokeEnd_ = end;
    const float dx = strokeStart_.x - strokeEnd_.x;
    const int tag = f_.carrier->tag();
    for (const Phase& ph : kPhases) {
        if (ph.tag != tag) continue;
        const bool goes = ph.way == Way::Down    ? strokeStart_.y - strokeEnd_.y > 5
                          : ph.way == Way::Right ? dx < -5
                                                 : dx < -5 || dx > 5;
        if (goes || ph.soundsAnyway) play(kKnifeSound);
        if (goes) (this->*ph.cut)(ph.fruit);
        return;
    }
}

// A new shape of the fruit and the knife set for the next phase: the pineapple in two, then in
// four (its side piece back), the strawberry in two; the knife turned for a stroke to the right.
void Rainbow_Salad_View::reshape(int fruit) {
    struct Shape {
        int tag;
        const char* picture;
        bool moveFruit;
        Vec2 fruitAt;
        bool wholeAgain;  // the bar back to full, the side piece gone
        bool turnKnife;   // turned, twice as long
        bool knifeOnFruit;
        Vec2 knifeAt;
        int next;
    };
    static const Shape kShapes[] = {
        {kPineapple, "rainbow_pinaple_two_pieces.png", true, {545, 338}, false, false, false, {615, 341}, kPineapple2},
        {kPineapple3, "rainbow_pinaple_four_piece.png", false, {}, true, true, false, {544, 346}, kPineapple4},
        {kStrawberry, "rainbow_strawbarry_two_slice.png", false, {}, false, true, true, {}, kStrawberry2},
    };
    const int tag = f_.carrier->tag();
    for (const Shape& sh : kShapes) {
        if (sh.tag != tag) continue;
        eng::ProgressTimer* t = fruits_[fruit];
        t->setSprite(eng::Sprite::create(sh.picture));
        if (sh.moveFruit) t->setPosition(sh.fruitAt);
        if (sh.wholeAgain) {
            t->setPercentage(100);
            waste_->setScale(0);
        }
        knife_->setPosition(sh.knifeOnFruit ? t->position() : sh.knifeAt);
        if (sh.turnKnife) {
            knife_->setRotation(90);
            knife_->setTag(kKnifeTurned);
            knife_->setScaleY(2);
        } else {
            knife_->setScale(1);
        }
        f_.carrier->setTag(sh.next);
        return;
    }
}

// The pineapple's side piece cut off: it flies aside, and the knife moves to the other side.
void Rainbow_Salad_View::cutSidePiece(int fruit) {
    fruits_[fruit]->setPercentage(73);
    waste_->setPosition(655, 343);
    waste_->setVisible(true);
    waste_->setScale(1);
    waste_->setTexture("rainbow_pinaple_single_right_piece.png");
    waste_->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::ScaleTo::create(0.1, 1), eng::MoveTo::create(0.5, Vec2(660, 343))),
        eng::CallFunc::create([this] {
            knife_->setPosition(468, 341);
            knife_->setScale(1);
            f_.carrier->setTag(kPineapple3);
        })));
}

// The last stroke to the right: the fruit's cut result on the tray, the knife upright and away.
void Rainbow_Salad_View::slicesOnTray(int fruit) {
    fruits_[fruit]->setVisible(false);
    boardSlices_[fruit]->setTexture(kCutResults[fruit]);
    boardSlices_[fruit]->setVisible(true);
    ShowHint(1);
    knife_->setRotation(0);
    knife_->setScaleY(1);
    knife_->setTag(kKnifeAny);
    knife_->setVisible(false);
    armed_ = kSlicesCarried;
}

// The sixth produce cut at once: its cut result where it lay.
void Rainbow_Salad_View::cutSixth(int fruit) {
    eng::Sprite* slice = boardSlices_[fruit];
    slice->setPosition(fruits_[fruit]->position());
    slice->setTexture(kCutResults[fruit]);
    slice->setVisible(true);
    park(fruits_[fruit]);
    knife_->setVisible(false);
    f_.carrier->setTag(-1);
    ShowHint(5);
    armed_ = kSlicesCarried;
}

// The whole apple or orange cut in two: half of it goes, the waste piece flies off (and is hidden
// at once), and after a short slide the half stands ready for its pieces.
void Rainbow_Salad_View::halve(int fruit) {
    eng::ProgressTimer* t = fruits_[fruit];
    t->setPercentage(t->percentage() - 50);
    waste_->setPosition(knife_->position());
    waste_->runAction(eng::Spawn::create(eng::ScaleTo::create(0.1, 1.2f), eng::EaseBackOut(eng::MoveTo::create(0.5, Vec2()))));
    ++cuts_;
    if (cuts_ != 2) return;
    cuts_ = fruit == kApple ? 0 : 1;
    knife_->setVisible(false);
    t->runAction(eng::Sequence::create(eng::MoveBy::create(0.5, Vec2(-100, 0)), eng::DelayTime::create(0.2),
                                       eng::CallFunc::create([this, fruit, t] {
                                           t->setPositionY(t->position().y - 30);
                                           t->setSprite(eng::Sprite::create(fruit == kApple ? "rainbow_half_apple.png"
                                                                                            : "rainbow_orange_half.png"));
                                           t->setPercentage(100);
                                           f_.carrier->setTag(fruit == kApple ? kHalfApple : kHalfOrange);
                                           knife_->setPosition(knifeStop(0, 0));
                                           knife_->setVisible(true);
                                       })));
    waste_->setVisible(false);
}

// One piece off the half apple, the half orange or the peeled banana; the last one sends the rest
// away and leaves the cut result on the tray.
void Rainbow_Salad_View::cutPiece(int fruit) {
    const PiecesPhase& ph = piecesOf(fruit);
    eng::ProgressTimer* t = fruits_[fruit];
    const int c = cuts_;
    t->setPercentage(t->percentage() - ph.percent);
    if (c >= 0 && c < 6) {
        eng::Sprite* piece = pieces_[c];
        if (fruit == kOrange) {
            piece->setVisible(true);
            piece->setScale(0);
            piece->setTexture("rainbow_orange_single_piece.png");
        } else if (fruit == kBanana) {
            piece->setVisible(true);
            piece->setScale(0);
            piece->setTexture(getFormatedString("rainbow_banana_piece_%d.png", c));
        }
        piece->setPosition(knife_->position());
        eng::Action* flight = fruit == kBanana ? static_cast<eng::Action*>(eng::MoveBy::create(0.5, Vec2(50, 0)))
                                               : eng::MoveTo::create(0.5, pieceSpot(c));
        piece->runAction(eng::Spawn::create(eng::ScaleTo::create(0.1, 0.9f), eng::EaseBackOut(flight)));
    }
    knife_->setPosition(knifeStop(ph.row, c + ph.columnShift));
    ++cuts_;
    if (cuts_ != ph.end) return;

    f_.caption("Great", false, false);
    t->runAction(eng::Spawn::create(eng::ScaleTo::create(0.1, 1.2f),
                                    eng::EaseBackOut(eng::MoveTo::create(0.5, t->position() - Vec2(800, 0)))));
    knife_->setVisible(false);
    cuts_ = 1;
    eng::Sprite* slice = boardSlices_[fruit];
    if (ph.slice) slice->setTexture(ph.slice);
    slice->setVisible(true);
    for (int i = 0; i <= ph.lastPiece; ++i) pieces_[i]->setVisible(false);
    ShowHint(1);
    armed_ = kSlicesCarried;
}

// ---- the cut result to the bowl or the plate --------------------------------------------------

// The cut result on the tray, or on its way back there.
void Rainbow_Salad_View::pickSlices(Vec2 p) {
    if (fruit_ < kApple || fruit_ > kSixth) return;
    eng::Sprite* slice = boardSlices_[fruit_];
    if (!f_.items.answers(slice, p) && !f_.items.retake(f_.carrier, p)) return;
    TapSound();
    f_.hideHint();
    ShowHint(fruit_ == kSixth ? 6 : 2);
    f_.objectDrag = true;
    hideSettingOnShare();
    slice->setVisible(false);
    f_.carrier->setTexture(kCutResults[fruit_]);
    f_.carrier->setPosition(p);
}

void Rainbow_Salad_View::dragSlices(Vec2 p) {
    f_.carrier->setPosition(p);
    if (fruit_ >= kApple && fruit_ <= kStrawberry) {
        if (!f_.carrier->boundingBox().containsPoint(S(kOverBowl.x, kOverBowl.y))) return;
        f_.hideHint();
        f_.objectDrag = false;
        showSettingOnShare();
        park(f_.carrier);
        bowlFruits_[fruit_]->setVisible(true);
        stepDone(fruit_ + 2, bowlFruits_[kApple], true, kHandOverAfter, [this] { fruitInBowl(); });
    } else if (fruit_ == kSixth) {
        if (!f_.carrier->boundingBox().intersectsRect(cuttingPlate_->boundingBox())) return;
        f_.hideHint();
        f_.objectDrag = false;
        showSettingOnShare();
        f_.carrier->setPosition(kSlicesOnPlate);
        stepDone(11, bowlFruits_[kApple], true, kHandOverAfter, [this] {
            slide({cuttingPlate_, f_.carrier, tray_}, kSlideIn * -1.0f);
            trayShadow_->setVisible(false);
            kitchen::after(this, 1.0f, [this] { fruitInBowl(); });
        });
    }
}

// The next produce after the one just put away.
void Rainbow_Salad_View::fruitInBowl() {
    struct Next {
        int tool, next, fruit;
        bool pulse;
    };
    static const Next kNext[6] = {{2, 3, kPineapple, false}, {3, 4, kOrange, true},     {4, 5, kBanana, false},
                                  {5, 6, kStrawberry, false}, {6, 7, kAfterFruits, false}, {11, 12, -1, true}};
    if (fruit_ < kApple || fruit_ > kSixth) return;
    const Next& n = kNext[fruit_];
    fruit_ = n.fruit;
    release(n.tool, n.next, n.pulse);
}

// Let go away from the bowl or the plate: the cut result goes back onto the tray.
void Rainbow_Salad_View::releaseSlices() {
    f_.hideHint();
    if (fruit_ < kApple || fruit_ > kSixth) return;
    eng::Sprite* slice = boardSlices_[fruit_];
    f_.items.goBack(f_.carrier, slice->position(), kitchen::WayBack::glide(0.2f), [this, slice] {
        park(f_.carrier);
        slice->setVisible(true);
        ShowHint(1);
    });
}

// ---- the toppings -----------------------------------------------------------------------------

// The bowl tipped over the serving bowl: the rating, then its toppings fall in (the red berries
// turning as they fall); a star once the last has landed, and the next tool 3.5 s later.
void Rainbow_Salad_View::tipToppings(int armed) {
    tipBowl("ingredient add in pan.mp3");

    const int tool = 7 + (armed - kRedBerries);
    eng::Sprite* const* items = armed == kRedBerries ? redBerries_ : armed == kBerries ? berries_ : leaves_;
    const int n = armed == kRedBerries ? 5 : 13;
    const Vec2* to = armed == kRedBerries ? kRedBerryFall : kToppingFall;
    for (int i = 0; i < n; ++i) {
        eng::Sprite* item = items[i];
        item->setVisible(true);
        eng::Action* fall = eng::MoveTo::create(1.0, S(to[i].x, to[i].y));
        if (armed == kRedBerries) fall = eng::Spawn::create(fall, eng::RotateBy::create(1.0, float(eng::randomInt(20, 50))));
        if (i + 1 < n) {
            item->runAction(fall);
            continue;
        }
        auto poured = eng::CallFunc::create([this, tool] {
            bowlEmptied();
            stepDone(tool, bowlFruits_[kApple], false);
        });
        eng::Action* next = nullptr;
        if (armed == kRedBerries) {
            next = eng::CallFunc::create([this] { release(7, 8, true); });
        } else if (armed == kBerries) {
            next = eng::CallFunc::create([this] { release(8, 9, true); });
        } else {
            // The bowl goes aside with everything in it; the plate and the sixth produce follow.
            next = eng::Sequence::create(eng::CallFunc::create([this] {
                                             std::vector<eng::Node*> aside{servingBack_, servingFront_};
                                             for (eng::Sprite* s : bowlFruits_) aside.push_back(s);
                                             for (eng::Sprite* s : redBerries_) aside.push_back(s);
                                             for (eng::Sprite* s : berries_) aside.push_back(s);
                                             for (eng::Sprite* s : leaves_) aside.push_back(s);
                                             for (eng::Node* s : aside) s->runAction(eng::MoveBy::create(0.5, Vec2(-800, 0)));
                                             servingShadow_->setVisible(false);
                                         }),
                                         eng::DelayTime::create(1.0),
                                         eng::CallFunc::create([this] { release(9, 10, true); }));
        }
        item->runAction(eng::Sequence::create(fall, poured, eng::DelayTime::create(kHandOverAfter), next));
    }
}
