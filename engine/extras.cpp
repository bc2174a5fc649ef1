// Physics record, skeleton data and image menus.
#include "engine/extras.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/engine.h"
#include "engine/plist.h"

namespace eng {

// --- physics -----------------------------------------------------------------------------------

PhysicsWorld* PhysicsWorld::create(Vec2 gravity) {
    // A new object starts with one reference, and autorelease gives that one up later, so a caller
    // that wants the world to last must take its own.
    auto* w = new PhysicsWorld();
    w->gravity_ = gravity;
    w->autorelease();
    return w;
}

// Divides both coordinates by kPhysicsUnit, so the design point (64, 96) is stored as (2, 3).
// userData is kept as a plain pointer, so the node has to outlive the body's use of it.
PhysicsBody* PhysicsWorld::createBody(bool dynamic, Vec2 designPos, Node* userData) {
    auto* b = new PhysicsBody();
    b->type = dynamic ? PhysicsBody::Type::Dynamic : PhysicsBody::Type::Static;
    b->position = Vec2(designPos.x / kPhysicsUnit, designPos.y / kPhysicsUnit);
    b->userData = userData;
    // The body goes into the list before the creation reference is released. The other order would
    // free it before the world held it. Afterwards the list owns the body and the caller gets a
    // borrowed pointer.
    bodies_.pushBack(b);
    b->release();
    return b;
}

// Builds on createBody and adds one fixture whose box is relative to the body, not the world. A
// design size of 64 by 32 becomes 2 by 1, stored as Rect(-1, -0.5, 2, 1), so the body's position
// is the middle of the box.
PhysicsBody* PhysicsWorld::addBox(bool dynamic, Vec2 designPos, Size designSize, Node* userData, float friction) {
    PhysicsBody* b = createBody(dynamic, designPos, userData);
    PhysicsFixture f;
    const float w = designSize.width / kPhysicsUnit, h = designSize.height / kPhysicsUnit;
    f.box = Rect(-w / 2, -h / 2, w, h);
    f.friction = friction;
    b->fixtures.push_back(f);
    return b;
}

// Drops the list's hold on the body. A pointer that came from createBody or addBox must not be
// used after this unless its holder took a reference of its own.
void PhysicsWorld::destroyBody(PhysicsBody* b) { bodies_.eraseObject(b); }

namespace {

// "{x, y}" as written in shape files.
bool parsePoint(const std::string& s, Vec2& out) {
    // Writes to out only on success, so a caller can put a default there first and ignore the
    // result. The finite check is needed because %f also accepts words such as "inf" and "nan".
    float x = 0, y = 0;
    if (std::sscanf(s.c_str(), " { %f , %f }", &x, &y) != 2 || !std::isfinite(x) || !std::isfinite(y)) return false;
    out = Vec2(x, y);
    return true;
}

ShapeCache g_shapes;
// Compared by address and never dereferenced, so it may keep pointing at an engine that is gone.
const Engine* g_shapesOwner = nullptr;

}  // namespace

// The owner check runs on each call, so fetch the cache again after an engine change. A pointer
// kept from before would skip the clearing and still show the old shapes.
ShapeCache* ShapeCache::getInstance() {
    // Shapes belong to one engine's run; a new engine starts with none.
    if (Engine::get() != g_shapesOwner) {
        g_shapes.clear();
        g_shapesOwner = Engine::get();
    }
    return &g_shapes;
}

// Reads a property list and turns each entry of "bodies" into a Shape. The false returns all come
// before the first shape is stored, so a failed load leaves the cache as it was.
bool ShapeCache::addShapesWithFile(const std::string& file) {
    Engine* e = Engine::get();
    std::string text;
    if (!e || !e->files().readBytes(file, text, 8u << 20)) return false;
    PlistValue root;
    if (!parsePlist(text, root) || root.type != PlistValue::Dict) return false;
    const PlistValue* bodies = root.find("bodies");
    if (!bodies || bodies->type != PlistValue::Dict) return false;
    // Points are in design units unless the file names its own ratio.
    double ptm = kPhysicsUnit, v = 0;
    // A ratio that is missing, not a number, zero or negative leaves 32 in place. The ratio is a
    // divisor below, so zero must not get through.
    if (const PlistValue* meta = root.find("metadata"))
        if (const PlistValue* p = meta->find("ptm_ratio"); p && p->number(v) && v > 0) ptm = v;
    // A body without a fixtures array is still stored, with an empty fixture list, so hasShape
    // answers true for it.
    for (const auto& [name, body] : bodies->dict) {
        Shape s;
        s.name = name;
        // The result of parsePoint is ignored on purpose of the default: a malformed anchor leaves
        // the (0.5, 0.5) that Shape starts with.
        if (const PlistValue* a = body.find("anchorpoint"); a && a->type == PlistValue::String) parsePoint(a->text, s.anchor);
        if (const PlistValue* fx = body.find("fixtures"); fx && fx->type == PlistValue::Array) {
            for (const PlistValue& f : fx->array) {
                PhysicsFixture pf;
                pf.shape = name;
                double v;
                if (const PlistValue* p = f.find("friction"); p && p->number(v)) pf.friction = float(v);
                if (const PlistValue* p = f.find("density"); p && p->number(v)) pf.density = float(v);
                // The fixture's extent: the box around all its polygon points.
                float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
                if (const PlistValue* polys = f.find("polygons"); polys && polys->type == PlistValue::Array)
                    for (const PlistValue& poly : polys->array)
                        for (const PlistValue& pt : poly.array) {
                            Vec2 q;
                            // A malformed point is skipped and does not spoil the rest of its
                            // polygon.
                            if (pt.type != PlistValue::String || !parsePoint(pt.text, q)) continue;
                            x0 = std::min(x0, q.x);
                            y0 = std::min(y0, q.y);
                            x1 = std::max(x1, q.x);
                            y1 = std::max(y1, q.y);
                        }
                // The bounds start inverted, so this holds only if at least one point was read.
                // Otherwise the box keeps its default. With a ratio of 32, points {0, 0} and {64,
                // 32} give Rect(0, 0, 2, 1).
                if (x0 <= x1 && y0 <= y1)
                    pf.box = Rect(float(x0 / ptm), float(y0 / ptm), float((x1 - x0) / ptm), float((y1 - y0) / ptm));
                s.fixtures.push_back(pf);
            }
        }
        // A shape of the same name from an earlier load is replaced, which keeps names unique for
        // find. The erase must come before the push, because the comparison reads s.name and the
        // move empties it.
        shapes_.erase(std::remove_if(shapes_.begin(), shapes_.end(), [&](const Shape& o) { return o.name == s.name; }),
                      shapes_.end());
        shapes_.push_back(std::move(s));
    }
    return true;
}

// The pointer leads into shapes_, so it holds only until the next load or clear.
const ShapeCache::Shape* ShapeCache::find(const std::string& name) const {
    for (const Shape& s : shapes_)
        if (s.name == name) return &s;
    return nullptr;
}

bool ShapeCache::hasShape(const std::string& name) const { return find(name) != nullptr; }

// Appends copies to what the body already has, so calling it twice doubles the fixtures. Later
// changes to the cache do not reach the body.
bool ShapeCache::addFixturesToBody(PhysicsBody* body, const std::string& name) const {
    const Shape* s = find(name);
    if (!s || !body) return false;
    body->fixtures.insert(body->fixtures.end(), s->fixtures.begin(), s->fixtures.end());
    return true;
}

// An unknown name gives the same centre point as a shape without an anchor. Use hasShape to tell
// the two apart.
Vec2 ShapeCache::anchorPointForShape(const std::string& name) const {
    const Shape* s = find(name);
    return s ? s->anchor : Vec2(0.5f, 0.5f);
}

// --- JSON (skeleton files) ---------------------------------------------------------------------

namespace {

// One parsed value of any kind. The type field says which of the other members means something.
// Object fields stay in a list in file order, so duplicate keys are kept.
struct Json {
    enum Type { Null, Bool, Number, String, Array, Object };
    Type type = Null;
    double num = 0;
    bool b = false;
    std::string str;
    std::vector<Json> items;
    std::vector<std::pair<std::string, Json>> fields;
    // The first of several equal keys wins. On a value that is not an object the list is empty and
    // the result is null.
    const Json* get(const std::string& k) const {
        for (const auto& f : fields)
            if (f.first == k) return &f.second;
        return nullptr;
    }
    // Falls back to d when the key is absent, has another type or is not finite. For instance
    // 1e999 overflows to infinity in strtod, and the default is used instead.
    double numOr(const std::string& k, double d) const {
        const Json* j = get(k);
        return j && j->type == Number && std::isfinite(j->num) ? j->num : d;
    }
    std::string strOr(const std::string& k, const std::string& d) const {
        const Json* j = get(k);
        return j && j->type == String ? j->str : d;
    }
};

// A recursive descent parser in which i_ is the next unread character. It keeps a reference to the
// text, so the text must outlive the reader. After a failure the output may be half filled and
// should be dropped.
class JsonReader {
public:
    explicit JsonReader(const std::string& s) : s_(s) {}
    bool document(Json& out) {
        // Exactly one value may stand in the text, with nothing but white space after it, so "{}
        // x" is refused.
        if (!value(out, 0)) return false;
        ws();
        return i_ == s_.size();
    }

private:
    void ws() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r')) ++i_;
    }
    // Moves i_ only on a full match, so several words can be tried in turn at one position. Near
    // the end of the text compare sees a shorter piece and reports a difference.
    bool lit(const char* w) {
        size_t n = 0;
        while (w[n]) ++n;
        if (s_.compare(i_, n, w) != 0) return false;
        i_ += n;
        return true;
    }
    // Expects i_ on the opening quote and leaves it just past the closing one. Text that ends
    // before the closing quote is a failure, though out may already hold some of it.
    bool string(std::string& out) {
        if (i_ >= s_.size() || s_[i_] != '"') return false;
        ++i_;
        while (i_ < s_.size()) {
            char c = s_[i_++];
            if (c == '"') return true;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (i_ >= s_.size()) return false;
            c = s_[i_++];
            switch (c) {
                case 'n': out += '\n'; break;
                case 't': out += '\t'; break;
                case 'r': out += '\r'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'u':
                    // Kept as written: names in skeleton files are plain text.
                    if (i_ + 4 > s_.size()) return false;
                    out += "\\u";
                    out.append(s_, i_, 4);
                    i_ += 4;
                    break;
                // Covers the escaped quote, backslash and slash by dropping the backslash. An
                // unlisted escape letter is treated the same way.
                default: out += c;
            }
        }
        return false;
    }
    // Picks the kind of value from its first character and calls itself for nested ones. The depth
    // limit keeps a deeply nested file from using up the stack.
    bool value(Json& v, int depth) {
        if (depth > 64) return false;
        ws();
        if (i_ >= s_.size()) return false;
        const char c = s_[i_];
        if (c == '{') {
            ++i_;
            v.type = Json::Object;
            ws();
            // The empty object needs its own test, because the loop below insists on a key. For
            // the same reason a comma before the closing brace is refused.
            if (i_ < s_.size() && s_[i_] == '}') return ++i_, true;
            for (;;) {
                ws();
                std::string k;
                if (!string(k)) return false;
                ws();
                if (i_ >= s_.size() || s_[i_] != ':') return false;
                ++i_;
                // The field is added first and then parsed in place. The reference stays valid
                // because the nested call adds only to the new value's own lists.
                v.fields.emplace_back(std::move(k), Json());
                if (!value(v.fields.back().second, depth + 1)) return false;
                ws();
                if (i_ >= s_.size()) return false;
                if (s_[i_] == ',') { ++i_; continue; }
                if (s_[i_] == '}') return ++i_, true;
                return false;
            }
        }
        if (c == '[') {
            ++i_;
            v.type = Json::Array;
            ws();
            if (i_ < s_.size() && s_[i_] == ']') return ++i_, true;
            for (;;) {
                // After a comma another value must follow. A closing bracket there matches no kind
                // of value, so "[1,]" fails.
                v.items.emplace_back();
                if (!value(v.items.back(), depth + 1)) return false;
                ws();
                if (i_ >= s_.size()) return false;
                if (s_[i_] == ',') { ++i_; continue; }
                if (s_[i_] == ']') return ++i_, true;
                return false;
            }
        }
        if (c == '"') {
            v.type = Json::String;
            return string(v.str);
        }
        // A false needs only its type set, and a null needs nothing, since Json starts as Null
        // with b false.
        if (lit("true")) { v.type = Json::Bool; v.b = true; return true; }
        if (lit("false")) { v.type = Json::Bool; return true; }
        if (lit("null")) return true;
        // Gathers the run of number characters, then requires strtod to use all of it, so "1-2" is
        // refused. The limited character set keeps out forms strtod would take, such as "nan" or
        // hexadecimal.
        size_t j = i_;
        auto numeric = [](char ch) {
            return (ch >= '0' && ch <= '9') || ch == '+' || ch == '-' || ch == '.' || ch == 'e' || ch == 'E';
        };
        while (j < s_.size() && numeric(s_[j])) ++j;
        if (j == i_) return false;
        const std::string t = s_.substr(i_, j - i_);
        char* end = nullptr;
        v.num = std::strtod(t.c_str(), &end);
        if (end != t.c_str() + t.size()) return false;
        v.type = Json::Number;
        i_ = j;
        return true;
    }
    const std::string& s_;
    size_t i_ = 0;
};

// The latest "time" of any key inside an animation.
double latestTime(const Json& j, int depth = 0) {
    // Walks the whole tree and keeps the largest time, so keys at 0, 0.5 and 1.2 in different
    // branches give 1.2. The result is 0 when there are no times.
    if (depth > 64) return 0;
    double t = 0;
    for (const auto& f : j.fields) {
        // A field called "time" that holds an object or list is not read as a time, but the next
        // line still searches inside it.
        if (f.first == "time" && f.second.type == Json::Number && std::isfinite(f.second.num)) t = std::max(t, f.second.num);
        t = std::max(t, latestTime(f.second, depth + 1));
    }
    for (const Json& i : j.items) t = std::max(t, latestTime(i, depth + 1));
    return t;
}

// Clears ok on failure and never sets it, so one flag can cover several calls. The text "80" gives
// 128, while "8g" fails because strtol stops after one digit.
uint8_t hexByte(const std::string& s, size_t at, bool& ok) {
    if (at + 2 > s.size()) return ok = false, 0;
    char buf[3] = {s[at], s[at + 1], 0};
    char* end = nullptr;
    const long v = std::strtol(buf, &end, 16);
    if (end != buf + 2) ok = false;
    return uint8_t(v);
}

}  // namespace

// --- skeleton ------------------------------------------------------------------------------------

SkeletonData* SkeletonData::create() {
    auto* d = new SkeletonData();
    d->autorelease();
    return d;
}

// Returns null only if the text does not parse or its top level is not an object. A missing
// section just leaves that list empty.
SkeletonData* SkeletonData::createFromJson(const std::string& json, float scale) {
    Json root;
    if (!JsonReader(json).document(root) || root.type != Json::Object) return nullptr;
    auto* d = new SkeletonData();
    if (const Json* bones = root.get("bones"); bones && bones->type == Json::Array) {
        for (const Json& b : bones->items) {
            SkeletonBone bone;
            bone.name = b.strOr("name", "");
            // Only bones already added are searched, so a parent must come earlier in the file.
            // Otherwise the index stays -1 and the bone counts as a root. updateWorldTransform
            // relies on this order.
            const std::string parent = b.strOr("parent", "");
            for (size_t i = 0; i < d->bones.size(); ++i)
                if (!parent.empty() && d->bones[i].name == parent) bone.parent = int(i);
            // The scale applies to positions alone, because rotation and the scale factors are not
            // lengths.
            bone.x = float(b.numOr("x", 0)) * scale;
            bone.y = float(b.numOr("y", 0)) * scale;
            bone.rotation = float(b.numOr("rotation", 0));
            bone.scaleX = float(b.numOr("scaleX", 1));
            bone.scaleY = float(b.numOr("scaleY", 1));
            d->bones.push_back(bone);
        }
    }
    if (const Json* slots = root.get("slots"); slots && slots->type == Json::Array) {
        for (const Json& s : slots->items) {
            SkeletonSlot slot;
            slot.name = s.strOr("name", "");
            slot.bone = s.strOr("bone", "");
            const std::string c = s.strOr("color", "");
            // The colour is eight hex digits in the order red, green, blue, alpha. "ff8000ff"
            // gives 1, about 0.502, 0 and 1. Any bad digit leaves the slot at its default of all
            // ones.
            if (c.size() == 8) {
                bool ok = true;
                const float r = hexByte(c, 0, ok) / 255.f, g = hexByte(c, 2, ok) / 255.f, b = hexByte(c, 4, ok) / 255.f,
                            a = hexByte(c, 6, ok) / 255.f;
                if (ok) {
                    slot.r = slot.setupR = r;
                    slot.g = slot.setupG = g;
                    slot.b = slot.setupB = b;
                    slot.a = slot.setupA = a;
                }
            }
            d->slots.push_back(slot);
        }
    }
    // Each animation is reduced to its name and the time of its last key, which serves as its
    // duration.
    if (const Json* anims = root.get("animations"); anims && anims->type == Json::Object)
        for (const auto& [name, a] : anims->fields) d->animations.push_back({name, float(latestTime(a))});
    d->autorelease();
    return d;
}

SkeletonData* SkeletonData::createFromFile(const std::string& jsonFile, float scale) {
    Engine* e = Engine::get();
    std::string text;
    if (!e || !e->files().readBytes(jsonFile, text, 16u << 20)) return nullptr;
    return createFromJson(text, scale);
}

SkeletonAnimation* SkeletonAnimation::createWithData(SkeletonData* data) {
    return eng::createWith<SkeletonAnimation>(data);
}

SkeletonAnimation* SkeletonAnimation::createWithFile(const std::string& jsonFile, const std::string& atlasFile,
                                                     float scale) {
    // Always gives back a node, even if the file cannot be read. Both file names are stored first,
    // so dataFile and atlasFile still answer after a failed load.
    auto* s = new SkeletonAnimation();
    s->jsonFile_ = jsonFile;
    s->atlasFile_ = atlasFile;
    SkeletonData* d = SkeletonData::createFromFile(jsonFile, scale);
    if (!d) log("SkeletonAnimation: cannot read %s", jsonFile.c_str());
    s->initWith(d);
    s->autorelease();
    return s;
}

// Copies the lists, so nodes made from the same data can be changed independently and need not
// keep it alive. Null data leaves the lists as they are.
bool SkeletonAnimation::initWith(SkeletonData* data) {
    if (data) {
        data_.bones = data->bones;
        data_.slots = data->slots;
        data_.animations = data->animations;
    }
    // Taken before any caller can move a bone, so setToSetupPose has something to return to. Slots
    // need no such copy because they carry their own setup colours.
    setupBones_ = data_.bones;
    updateWorldTransform();
    return true;
}

// Restores bones and slot colours but leaves the tracks alone. The saved bones were copied before
// initWith computed world values, so these must be worked out again at the end.
void SkeletonAnimation::setToSetupPose() {
    data_.bones = setupBones_;
    for (SkeletonSlot& s : data_.slots) {
        s.r = s.setupR;
        s.g = s.setupG;
        s.b = s.setupB;
        s.a = s.setupA;
    }
    updateWorldTransform();
}

// Accepts indexes 0 to 63. With make set, asking for track 3 on an empty list creates four tracks,
// three of them still unused. Growing may move the tracks, so entry pointers handed out earlier
// can go stale.
SkeletonAnimation::Track* SkeletonAnimation::track(int i, bool make) {
    if (i < 0 || i >= 64) return nullptr;
    if (size_t(i) >= tracks_.size()) {
        if (!make) return nullptr;
        tracks_.resize(size_t(i) + 1);
    }
    return &tracks_[size_t(i)];
}

const SkeletonAnimation::Track* SkeletonAnimation::track(int i) const {
    return i >= 0 && size_t(i) < tracks_.size() ? &tracks_[size_t(i)] : nullptr;
}

// The name is checked before the track is made, so an unknown animation does not grow the list.
// Success replaces the current entry and empties the queue.
const TrackEntry* SkeletonAnimation::setAnimation(int i, const std::string& name, bool loop) {
    Track* t = findAnimation(name) ? track(i, true) : nullptr;
    if (!t) return nullptr;
    t->has = true;
    t->current = {name, loop, 0};
    t->queue.clear();
    return &t->current;
}

// The returned pointer may lead into the queue, so the next addAnimation on the same track can
// invalidate it.
const TrackEntry* SkeletonAnimation::addAnimation(int i, const std::string& name, bool loop, float delay) {
    Track* t = findAnimation(name) ? track(i, true) : nullptr;
    if (!t) return nullptr;
    // On an unused track the entry becomes current and keeps its delay, so two calls there leave
    // one entry queued and not two.
    if (!t->has) {
        t->has = true;
        t->current = {name, loop, delay};
        return &t->current;
    }
    t->queue.push_back({name, loop, delay});
    return &t->queue.back();
}

const TrackEntry* SkeletonAnimation::getCurrent(int i) const {
    const Track* t = track(i);
    return t && t->has ? &t->current : nullptr;
}

size_t SkeletonAnimation::queuedCount(int i) const {
    const Track* t = track(i);
    return t ? t->queue.size() : 0;
}

std::vector<std::string> SkeletonAnimation::animationNames() const {
    std::vector<std::string> v;
    for (const auto& a : data_.animations) v.push_back(a.name);
    return v;
}

const SkeletonAnimationInfo* SkeletonAnimation::findAnimation(const std::string& name) const {
    for (const auto& a : data_.animations)
        if (a.name == name) return &a;
    return nullptr;
}

SkeletonSlot* SkeletonAnimation::findSlot(const std::string& name) {
    for (auto& s : data_.slots)
        if (s.name == name) return &s;
    return nullptr;
}

// Gives access to the live bone. After changing its local values, call updateWorldTransform, or
// the world values stay as they were.
SkeletonBone* SkeletonAnimation::findBone(const std::string& name) {
    for (auto& b : data_.bones)
        if (b.name == name) return &b;
    return nullptr;
}

void SkeletonAnimation::updateWorldTransform() {
    // Bones come parents first; each world transform is its parent's after its local one.
    std::vector<Affine> world(data_.bones.size());
    for (size_t i = 0; i < data_.bones.size(); ++i) {
        SkeletonBone& b = data_.bones[i];
        // Rotation is stored in degrees, while cos and sin take radians.
        const double r = double(b.rotation) * M_PI / 180.0;
        Affine local;
        // A rotation of 90 with scale 1 gives a = 0, b = 1, c = -1, d = 0. A child at x = 10 under
        // such a parent at (5, 0) then lands at (5, 10).
        local.a = float(std::cos(r)) * b.scaleX;
        local.b = float(std::sin(r)) * b.scaleX;
        local.c = -float(std::sin(r)) * b.scaleY;
        local.d = float(std::cos(r)) * b.scaleY;
        local.tx = b.x;
        local.ty = b.y;
        // A parent is used only if its index is below i, since later entries of world are not
        // filled yet. Any other index makes the bone a root.
        world[i] = b.parent >= 0 && size_t(b.parent) < i ? world[size_t(b.parent)] * local : local;
        const Affine& w = world[i];
        b.worldX = w.tx;
        b.worldY = w.ty;
        // atan2 gives -180 to 180, so a local rotation of 270 on a root bone reads back as -90.
        b.worldRotation = float(std::atan2(w.b, w.a) * 180.0 / M_PI);
        // Lengths are never negative. A root bone with scaleX -1 therefore reports 1 here, and the
        // flip shows up as a half turn in worldRotation.
        b.worldScaleX = std::hypot(w.a, w.b);
        b.worldScaleY = std::hypot(w.c, w.d);
    }
}

// --- menus ---------------------------------------------------------------------------------------

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile, Handler h) {
    // Both pictures become children anchored at their lower left corner, so they cover the same
    // spot. The raw pointers rely on the child list to keep the sprites alive.
    auto* m = new MenuItemImage();
    m->normal_ = Sprite::create(normalFile);
    m->normal_->setAnchorPoint(Vec2(0, 0));
    m->addChild(m->normal_);
    if (!selectedFile.empty()) {
        m->selected_ = Sprite::create(selectedFile);
        m->selected_->setAnchorPoint(Vec2(0, 0));
        m->selected_->setVisible(false);
        m->addChild(m->selected_);
    }
    // The size comes from the normal picture alone, so it does not change when the selected one is
    // shown.
    m->setContentSize(m->normal_->contentSize());
    m->handler_ = std::move(h);
    m->autorelease();
    return m;
}

MenuItemImage::MenuItemImage() { anchor_ = Vec2(0.5f, 0.5f); }

// Without a selected picture only the flag changes. Hiding the normal one then would leave nothing
// to see.
void MenuItemImage::selected() {
    isSelected_ = true;
    if (selected_) {
        selected_->setVisible(true);
        normal_->setVisible(false);
    }
}

void MenuItemImage::unselected() {
    isSelected_ = false;
    if (selected_) selected_->setVisible(false);
    if (normal_) normal_->setVisible(true);
}

void MenuItemImage::activate() {
    if (!enabled_ || !handler_) return;
    // Holds a reference for the length of the call, so that the sender stays valid even if the
    // handler removes this item from its menu.
    RefPtr<Node> keep(this);
    Handler h = handler_;  // the handler may replace or drop this item
    h(this);
}

Menu* Menu::create() { return eng::create<Menu>(); }

Menu* Menu::createWithItem(MenuItemImage* item) {
    Menu* m = create();
    if (m && item) m->addChild(item);
    return m;
}

Menu::Menu() = default;

bool Menu::init() {
    // The size is read after the base class has set itself up. A content size of 480 by 320 puts
    // the menu at (240, 160).
    if (!Layer::init()) return false;
    const Size w = contentSize();
    setPosition(w.width / 2, w.height / 2);
    return true;
}

MenuItemImage* Menu::itemAt(Vec2 worldPoint) const {
    // Item boxes are in the menu's own space, so the point is converted first. Walking the
    // children backwards tests the last one first, and the cast passes over children that are not
    // menu items.
    const Vec2 p = convertToNodeSpace(worldPoint);
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        auto* item = dynamic_cast<MenuItemImage*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->boundingBox().containsPoint(p)) return item;
    }
    return nullptr;
}

void Menu::onEnter() {
    Layer::onEnter();
    Engine* e = Engine::get();
    // A menu can enter a scene more than once. If it already has a listener, none is added, so one
    // touch does not run a handler twice.
    if (!e || !e->events().listenersFor(this).empty()) return;
    auto* l = TouchListener::create();
    l->setSwallowTouches(true);
    l->onTouchBegan = [this](Touch* t, Event*) {
        // Returning false leaves the touch for other listeners. Returning true claims it, and the
        // moved and ended callbacks follow for that touch.
        if (!isEffectivelyVisible()) return false;
        current_.reset(itemAt(t->location()));
        if (!current_) return false;
        current_->selected();
        return true;
    };
    l->onTouchMoved = [this](Touch* t, Event*) {
        MenuItemImage* now = itemAt(t->location());
        // Sliding off an item leaves current_ null, so lifting the finger there activates nothing.
        // Sliding back on, or onto another item, selects that one.
        if (now == current_.get()) return;
        if (current_) current_->unselected();
        current_.reset(now);
        if (current_) current_->selected();
    };
    l->onTouchEnded = [this](Touch*, Event*) {
        // The item is moved to a local reference and current_ is cleared before the handler runs,
        // since the handler may remove the item or the whole menu. It is also unselected first, so
        // the handler sees it in its normal state.
        RefPtr<MenuItemImage> item = current_;
        current_.reset();
        if (!item) return;
        item->unselected();
        item->activate();
    };
    e->events().addListenerWithSceneGraphPriority(l, this);
}

}  // namespace eng
