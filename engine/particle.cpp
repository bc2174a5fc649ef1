// Particle systems: a deterministic headless model of emission and lifetime.
#include <cmath>

#include "engine/engine.h"
#include "engine/plist.h"
#include "engine/render.h"
#include "engine/widgets.h"

namespace eng {

namespace {

constexpr double kEps = 1e-6;  // keeps float durations such as 0.1 from slipping a frame
constexpr size_t kMaxFile = 4u << 20;

// -1 stands for endless emission, since advance() ends emission just for durations of 0 or more.
// NaN fails both comparisons and is refused.
bool validDuration(double v) { return v >= 0 || v == -1; }

// One shared empty name, so file_ can be dereferenced even for a system without a file.
const std::shared_ptr<const std::string>& noFile() {
    static const auto kNone = std::make_shared<const std::string>();
    return kNone;
}

}  // namespace

// The output is reset first, so a false return leaves plain defaults. Bad values inside a readable
// dictionary do not make it fail.
bool ParticleSystem::parse(const std::string& text, Config& out) {
    out = Config();
    PlistValue root;
    if (!parsePlist(text, root) || root.type != PlistValue::Dict) return false;
    double v;
    // Each key that is missing or bad keeps its default.
    if (const PlistValue* p = root.find("duration"); p && p->number(v) && validDuration(v)) out.duration = float(v);
    if (const PlistValue* p = root.find("particleLifespan"); p && p->number(v) && v >= 0) out.lifespan = float(v);
    if (const PlistValue* p = root.find("particleLifespanVariance"); p && p->number(v) && v >= 0)
        out.lifespanVariance = float(v);
    // The upper bound keeps the conversion to int in range; a fraction is cut off, so 10.7 becomes
    // 10.
    if (const PlistValue* p = root.find("maxParticles"); p && p->number(v) && v >= 0 && v <= 1e7)
        out.totalParticles = int(v);
    if (const PlistValue* p = root.find("textureFileName"); p && p->type == PlistValue::String) out.texture = p->text;
    return true;
}

ParticleSystem* ParticleSystem::create(std::string_view plistFile) {
    return eng::createWith<ParticleSystem>(plistFile);
}

ParticleSystem::ParticleSystem() : file_(noFile()) { anchor_ = Vec2(0.5f, 0.5f); }

// What a system of the file starts with.
static ParticleSystem::Config readParticleFile(Files& files, const std::string& name) {
    ParticleSystem::Config cfg;
    // A file the package lists but does not hold: its listed lifetime is the emission time.
    const Files::ManifestEntry* m = files.manifestEntry(name);
    if (m && m->seconds && std::isfinite(*m->seconds) && validDuration(*m->seconds)) cfg.duration = float(*m->seconds);
    std::string text;
    if (files.readBytes(name, text, kMaxFile)) {
        // Parsed into a separate Config: a readable file replaces the listed duration as a whole,
        // a broken one leaves it in force.
        ParticleSystem::Config c;
        if (ParticleSystem::parse(text, c)) cfg = c;
        else log("ParticleSystem: %s is not a readable particle file", name.c_str());
    }
    return cfg;
}

// Results are cached until the manifest revision changes. The reference may be overwritten or
// dropped by a later call, so callers copy what they need at once, as initWith() does.
const ParticleFiles::File& ParticleFiles::get(std::string_view asked) {
    Files& files = *Files::getInstance();
    if (manifest_ != files.manifestRevision()) {
        map_.clear();
        manifest_ = files.manifestRevision();
    }
    auto it = map_.find(asked);
    if (it != map_.end()) return it->second;
    const std::string name(asked);
    files.noteAsked(name);
    File f{std::make_shared<const std::string>(name), readParticleFile(files, name)};
    // A name that is neither listed nor on disk stays out of the map, so the next request looks
    // for it again.
    if (!files.fileExists(name)) {
        asked_ = std::move(f);
        return asked_;
    }
    // The view points into the string owned by the shared pointer. Moving f moves the pointer and
    // not the characters, so the key stays valid.
    const std::string_view key(*f.name);
    return map_.emplace(key, std::move(f)).first->second;
}

bool ParticleSystem::initWith(std::string_view plistFile) {
    cfg_ = Config();
    Engine* e = Engine::get();
    if (!e || plistFile.empty()) {
        file_ = plistFile.empty() ? noFile() : std::make_shared<const std::string>(plistFile);
        return true;
    }
    const ParticleFiles::File& f = e->particleFiles().get(plistFile);
    file_ = f.name;
    cfg_ = f.cfg;
    if (!cfg_.texture.empty()) texture_.reset(e->textures().get(cfg_.texture));
    return true;
}

// Live particles fade out from here. A second call must not restart that clock, hence the early
// return.
void ParticleSystem::stopSystem() {
    if (!active_) return;
    active_ = false;
    sinceEmit_ = 0;
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    // Not read while active_ is true; stopSystem() and advance() both set it anew when emission
    // ends.
    sinceEmit_ = 1e9;
}

bool ParticleSystem::isFinished() const {
    return !active_ && sinceEmit_ + kEps >= double(cfg_.lifespan) + double(cfg_.lifespanVariance);
}

// The count rises linearly over one lifespan, then holds: 100 particles and a lifespan of 2 s give
// 25 after 0.5 s and 100 from 2 s on. kEps stops ceil from turning a rounding error into an extra
// particle.
int ParticleSystem::particleCount() const {
    if (cfg_.totalParticles <= 0 || !(cfg_.lifespan > 0)) return 0;
    const double life = cfg_.lifespan;
    const double rate = double(cfg_.totalParticles) / life;
    double n = std::ceil(std::fmin(elapsed_, life) * rate - kEps);
    if (n > cfg_.totalParticles) n = cfg_.totalParticles;
    if (n < 0) n = 0;
    // elapsed_ stands still after the stop, so n is the count at that moment, scaled down to zero
    // over lifespan plus variance. With 100 particles, 2 s and no variance, 75 are left after 0.5
    // s.
    if (!active_) n = std::ceil(n * std::fmax(0.0, 1.0 - sinceEmit_ / (life + cfg_.lifespanVariance)) - kEps);
    return n > 0 ? int(n) : 0;
}

void ParticleSystem::setTexture(Texture* t) { texture_.reset(t); }

void ParticleSystem::onEnter() {
    Node::onEnter();
    if (!isUpdateScheduled()) scheduleUpdate();
}

void ParticleSystem::update(float dt) {
    (void)dt;  // a frame is exactly 1/60 s
    advance(Engine::kDt);
}

void ParticleSystem::advance(double dt) {
    // One step per frame, whoever drives it.
    if (Engine* e = Engine::get()) {
        if (e->frame() == lastFrame_) return;
        lastFrame_ = e->frame();
    }
    if (active_) {
        elapsed_ += dt;
        if (cfg_.duration >= 0 && elapsed_ + kEps >= double(cfg_.duration)) {
            active_ = false;
            // The overshoot counts as fade time: a duration of 0.11 s ends on the seventh frame at
            // about 0.1167 s, leaving about 0.0067 s. The tolerance can end emission slightly
            // early, which would make this negative.
            sinceEmit_ = elapsed_ - double(cfg_.duration);
            if (sinceEmit_ < 0) sinceEmit_ = 0;
        }
    } else {
        sinceEmit_ += dt;
    }
    if (autoRemove_ && parent_ && isFinished()) {
        // The parent may hold the last reference, so this one keeps the object alive until removal
        // has returned.
        RefPtr<Node> keep(this);
        removeFromParent(true);
    }
}

void ParticleSystem::draw(Renderer& r, const Affine& toWorld, uint8_t opacity) {
    // Capped at the size of pts, whatever the model's count.
    const int n = particleCount() < 32 ? particleCount() : 32;
    if (n == 0) return;
    // A fixed spiral: the model has no particle positions.
    Vec2 pts[32];
    for (int i = 0; i < n; ++i) {
        const double a = 2.39996 * i, rr = 6.0 * std::sqrt(double(i));
        pts[i] = Vec2(float(std::cos(a) * rr), float(std::sin(a) * rr));
    }
    r.points(toWorld, pts, n, 4, color_, opacity);
}

}  // namespace eng
