/*
 * Starts particle bursts with matching sounds and chains them into the flight of a reward star.
 * The small burst functions are the building blocks, and Star_Particle combines them as a timed
 * sequence of actions on the host node. The bursts are added as children of the node passed in, so
 * their points are in that node's own space. Nothing is kept between calls; the running actions
 * hold what they need.
 */
#include "frame/kit/kit_particles.h"

#include <cstdio>

#include "engine/action.h"
#include "engine/director.h"
#include "engine/platform.h"
#include "frame/kit/kit_effects.h"
#include "frame/kit/kitchen_names.h"

using namespace eng;

void AddParticle(Node* node, Vec2 point) {
    if (!node) return;
    if (ParticleSystem* p = ParticleSystem::create("ToolApplyParticle.plist")) {
        node->addChild(p, kPointBurstZ);
        p->setAutoRemoveOnFinish(true);
        p->setPosition(point);
    }
    playKitSound("ToolApplyParticle.mp3");
}

// The sound plays even when the system can't be created. With a null node the system is still
// returned, but without a parent, so the caller has to add it.
ParticleSystem* AddParticle(Node* node, const char* file, Vec2 point, bool stopAtOnce, bool autoRemove, int z) {
    playKitSound("ToolApplyParticle.mp3");
    ParticleSystem* p = ParticleSystem::create(file ? file : "");
    if (!p) return nullptr;
    p->setPosition(point);
    if (node) node->addChild(p, z);
    p->setAutoRemoveOnFinish(autoRemove);
    if (stopAtOnce) p->stopSystem();
    return p;
}

void PlayParticleToolComplete(Node* node, Vec2 point) {
    // One random bit chooses between the two kinds of sound. The sparkle number is a remainder of
    // 0 to 3 plus 1, so a remainder of 3 plays "sparkle 4.mp3".
    if (random32() & 1u) {
        char name[32];
        std::snprintf(name, sizeof name, "sparkle %d.mp3", int(random32() % 4u) + 1);
        playKitSound(name);
    } else {
        playKitSound("ToolApplyParticle.mp3");
    }
    if (!node) return;
    if (ParticleSystem* p = ParticleSystem::create("ToolApplyParticle.plist")) {
        p->setPosition(point);
        node->addChild(p, kToolDoneBurstZ);
        p->setAutoRemoveOnFinish(true);
    }
}

void ViewCompletParticl(Node* node, int z, bool factorScaled) {
    playKitSound("ViewCmplt_StarParticle.mp3");
    if (!node) return;
    if (ParticleSystem* p = ParticleSystem::create("ViewCmplt_StarParticle.plist")) {
        if (factorScaled) {
            const ScreenFactors f = screenFactors();
            p->setScale(f.sx, f.sy);
        }
        p->setPosition(512, 100);
        node->addChild(p, z);
    }
}

void Star_Particle(Node* node, float delay, Vec2 from, Vec2 to, Node* target, int z) {
    if (!node) return;
    // The call holds both nodes, so a screen replaced during the flight leaves nothing dangling.
    RefPtr<Node> host(node), mark(target);
    // The wait runs on node, so stopping node's actions before delay has passed cancels the whole
    // star.
    node->runAction(Sequence::create(DelayTime::create(delay), CallFunc::create([host, mark, from, to, z] {
        const Size win = Director::getInstance()->winSize();
        AddParticle(host.get(), "ToolCompletionPar.plist", Vec2(win.width / 2, win.height / 2), false, true, z);
        Sprite* star = createSprite(host.get(), "ViewCmplt_StarParticle.png", kitchen::kParked, z);
        if (!star) return;
        star->setScale(0.1f);
        star->setPosition(from);
        playKitSound("ToolCompletionPar.mp3");
        // The two half-second turns run one after the other beside the one-second growth, so both
        // branches end together before the flight starts.
        star->runAction(Sequence::create(
            Spawn::create(Sequence::create(RotateBy::create(0.5, 360), RotateBy::create(0.5, 360)),
                          ScaleTo::create(1.0, 2.0f)),
            DelayTime::create(0.1),
            Spawn::create(MoveTo::create(0.7, to), RotateBy::create(0.7, 360), ScaleTo::create(0.7, 0.1f)),
            DelayTime::create(0.1), CallFunc::create([star, mark] {
                Node* t = mark.get();
                // The bursts become children of the target, so the centre is measured in its own
                // space: a 60 by 40 mark gives (30, 20). Without a target the star just
                // disappears.
                Vec2 centre;
                if (t) centre = Vec2(t->contentSize().width / 2, t->contentSize().height / 2);
                if (t) PlayParticleToolComplete(t, centre);
                if (t) t->setVisible(true);
                star->removeFromParent(true);
                if (t) PlayParticleToolComplete(t, centre);
            })));
    })));
}
