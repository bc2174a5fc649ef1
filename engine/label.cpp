// Labels: a fixed text metric, the same with or without font files.
#include "engine/render.h"
#include "engine/widgets.h"

namespace eng {

namespace {
// Counts UTF-8 characters by skipping continuation bytes, whose top bits are 10. The bytes C3 A9
// count as one: C3 masks to C0 and is counted, A9 masks to 80 and is not.
size_t codePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
}  // namespace

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize, Size dimensions,
                            HAlign h, VAlign v) {
    auto* l = new Label();
    l->font_ = fontFile;
    l->fontSize_ = fontSize;
    l->dims_ = dimensions;
    l->h_ = h;
    l->v_ = v;
    l->text_ = text;
    // Reads the text, font size and dimensions, so it has to follow their assignments.
    l->relayout();
    l->autorelease();
    return l;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize, bool bold) {
    auto* l = new Label();
    l->font_ = fontName;
    l->fontSize_ = fontSize;
    l->systemFont_ = true;
    l->bold_ = bold;
    l->text_ = text;
    l->relayout();
    l->autorelease();
    return l;
}

Label::Label() { anchor_ = Vec2(0.5f, 0.5f); }

bool Label::init() {
    relayout();
    return true;
}

// Each code point is half the font size wide and the height is one line: "Play" at size 20
// measures 40 by 20. A line break counts as one more character.
Size Label::measure(const std::string& text, float fontSize) {
    return {0.5f * fontSize * float(codePoints(text)), fontSize};
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::setDimensions(Size d) {
    dims_ = d;
    relayout();
}

void Label::relayout() {
    Size s = measure(text_, fontSize_);
    // A set dimension replaces the measured one on its own axis; zero or less keeps the measured
    // value.
    if (dims_.width > 0) s.width = dims_.width;
    if (dims_.height > 0) s.height = dims_.height;
    setContentSize(s);
}

void Label::draw(Renderer& r, const Affine& toWorld, uint8_t opacity) {
    if (text_.empty()) return;
    float size = fontSize_;
    // Shrink only acts inside set dimensions.
    if (shrink_ && dims_.width > 0) {
        const float natural = measure(text_, fontSize_).width;
        // Scales the font so that the text just fits: 20 characters at size 20 measure 200, so a
        // width of 100 draws them at size 10. Height plays no part.
        if (natural > dims_.width && natural > 0) size = fontSize_ * dims_.width / natural;
    }
    r.text(toWorld, Rect(0, 0, size_.width, size_.height), text_, font_, size, bold_, color_, opacity, int(h_));
}

}  // namespace eng
