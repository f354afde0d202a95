#include "engine/ui/LayoutLoader.h"

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cmath>
#include <string>

namespace tw {
namespace {

using Json = rapidjson::Value;

// Deeper trees than this are a broken (or hostile) file, not a screen.
constexpr int kMaxDepth = 32;
// Coordinates, sizes and scales beyond this are faults, not layouts.
constexpr double kMaxMagnitude = 1e6;

// Reads one layout, remembering the first fault as "<json path>: <what>".
class Builder {
  public:
    Node* build(const Json& v) { return node(v, "", 0); }
    const std::string& fault() const { return _fault; }

  private:
    bool fail(const std::string& path, const std::string& what) {
        if (_fault.empty()) _fault = (path.empty() ? std::string("/") : path) + ": " + what;
        return false;
    }
    static std::string at(const std::string& path, const char* key) { return path + "/" + key; }

    const Json* member(const Json& obj, const char* key) {
        auto it = obj.FindMember(key);
        return it == obj.MemberEnd() ? nullptr : &it->value;
    }

    bool getString(const Json& obj, const std::string& path, const char* key, std::string& out) {
        const Json* v = member(obj, key);
        if (!v) return true;
        if (!v->IsString()) return fail(at(path, key), "expected a string");
        out.assign(v->GetString(), v->GetStringLength());
        return true;
    }
    bool getBool(const Json& obj, const std::string& path, const char* key, bool& out) {
        const Json* v = member(obj, key);
        if (!v) return true;
        if (!v->IsBool()) return fail(at(path, key), "expected true or false");
        out = v->GetBool();
        return true;
    }
    bool getInt(const Json& obj, const std::string& path, const char* key, int& out, int lo,
                int hi) {
        const Json* v = member(obj, key);
        if (!v) return true;
        if (!v->IsInt()) return fail(at(path, key), "expected an integer");
        if (v->GetInt() < lo || v->GetInt() > hi)
            return fail(at(path, key),
                        "out of range " + std::to_string(lo) + ".." + std::to_string(hi));
        out = v->GetInt();
        return true;
    }
    bool number(const Json& v, const std::string& path, float& out) {
        if (!v.IsNumber()) return fail(path, "expected a number");
        double d = v.GetDouble();
        if (!std::isfinite(d) || std::fabs(d) > kMaxMagnitude)
            return fail(path, "number out of range");
        out = float(d);
        return true;
    }
    bool getNumber(const Json& obj, const std::string& path, const char* key, float& out) {
        const Json* v = member(obj, key);
        return !v || number(*v, at(path, key), out);
    }
    // [a, b] or, with n = 3/4, colour components 0..255.
    bool getPair(const Json& obj, const std::string& path, const char* key, float& a, float& b,
                 bool& present) {
        const Json* v = member(obj, key);
        present = v != nullptr;
        if (!v) return true;
        if (!v->IsArray() || v->Size() != 2)
            return fail(at(path, key), "expected [number, number]");
        return number((*v)[0], at(path, key) + "/0", a) && number((*v)[1], at(path, key) + "/1", b);
    }
    bool getColor(const Json& obj, const std::string& path, const char* key, unsigned n,
                  Color4B& out, bool& present) {
        const Json* v = member(obj, key);
        present = v != nullptr;
        if (!v) return true;
        const std::string p = at(path, key);
        if (!v->IsArray() || v->Size() != n)
            return fail(p, n == 3 ? "expected [r, g, b]" : "expected [r, g, b, a]");
        uint8_t c[4] = {255, 255, 255, 255};
        for (unsigned i = 0; i < n; ++i) {
            const Json& e = (*v)[i];
            if (!e.IsInt() || e.GetInt() < 0 || e.GetInt() > 255)
                return fail(p + "/" + std::to_string(i), "expected an integer 0..255");
            c[i] = uint8_t(e.GetInt());
        }
        out = Color4B{c[0], c[1], c[2], c[3]};
        return true;
    }

    Node* create(const std::string& type, const Json& v, const std::string& path);
    Node* makeSprite(const Json& v, const std::string& path);
    Node* makeButton(const Json& v, const std::string& path);
    Node* makeText(const Json& v, const std::string& path);
    Node* makeTextAtlas(const Json& v, const std::string& path);
    Node* makeScrollView(const Json& v, const std::string& path);
    Node* makePanel(const Json& v, const std::string& path);
    bool common(Node* n, const Json& v, const std::string& path, const Vec2& defaultAnchor);
    Node* node(const Json& v, const std::string& path, int depth);

    std::string _fault;
};

Node* Builder::makeSprite(const Json& v, const std::string& path) {
    std::string frame;
    if (!getString(v, path, "frame", frame)) return nullptr;
    if (!member(v, "frame")) return fail(at(path, "frame"), "missing"), nullptr;
    // An unknown frame is the sprite's business: it draws its placeholder.
    Sprite* s = Sprite::createWithSpriteFrameName(frame);
    return s ? s : Sprite::create();
}

Node* Builder::makeButton(const Json& v, const std::string& path) {
    std::string normal, pressed, disabled, title, font;
    if (!getString(v, path, "normal", normal) || !getString(v, path, "pressed", pressed) ||
        !getString(v, path, "disabled", disabled) || !getString(v, path, "title", title) ||
        !getString(v, path, "font", font))
        return nullptr;
    if (!member(v, "normal")) return fail(at(path, "normal"), "missing"), nullptr;
    float fontSize = 24;
    Color4B textColor;
    bool hasColor = false;
    if (!getNumber(v, path, "fontSize", fontSize) ||
        !getColor(v, path, "textColor", 3, textColor, hasColor))
        return nullptr;
    if (!(fontSize > 0 && fontSize <= 512))
        return fail(at(path, "fontSize"), "out of range"), nullptr;
    ui::Button* b = ui::Button::create(normal, pressed, disabled);
    if (!b) return nullptr;
    if (!font.empty()) b->setTitleFontName(font);
    b->setTitleFontSize(fontSize);
    if (hasColor) b->setTitleColor(Color3B{textColor.r, textColor.g, textColor.b});
    if (!title.empty()) b->setTitleText(title);
    return b;
}

Node* Builder::makeText(const Json& v, const std::string& path) {
    std::string text, font, hAlign = "center", vAlign = "center";
    float fontSize = 24;
    Color4B color;
    bool hasColor = false;
    if (!getString(v, path, "text", text) || !getString(v, path, "font", font) ||
        !getNumber(v, path, "fontSize", fontSize) ||
        !getColor(v, path, "textColor", 4, color, hasColor) ||
        !getString(v, path, "hAlign", hAlign) || !getString(v, path, "vAlign", vAlign))
        return nullptr;
    if (!(fontSize > 0 && fontSize <= 512))
        return fail(at(path, "fontSize"), "out of range"), nullptr;
    ui::TextHAlignment h;
    if (hAlign == "left")
        h = ui::TextHAlignment::LEFT;
    else if (hAlign == "center")
        h = ui::TextHAlignment::CENTER;
    else if (hAlign == "right")
        h = ui::TextHAlignment::RIGHT;
    else
        return fail(at(path, "hAlign"), "expected left, center or right"), nullptr;
    ui::TextVAlignment va;
    if (vAlign == "top")
        va = ui::TextVAlignment::TOP;
    else if (vAlign == "center")
        va = ui::TextVAlignment::CENTER;
    else if (vAlign == "bottom")
        va = ui::TextVAlignment::BOTTOM;
    else
        return fail(at(path, "vAlign"), "expected top, center or bottom"), nullptr;

    ui::Text* t = ui::Text::create(text, font, fontSize);
    if (!t) return nullptr;
    t->setTextHorizontalAlignment(h);
    t->setTextVerticalAlignment(va);
    if (hasColor) t->setTextColor(color);
    if (const Json* o = member(v, "outline")) {
        const std::string p = at(path, "outline");
        if (!o->IsObject()) return fail(p, "expected an object"), nullptr;
        Color4B oc = Color4B::BLACK;
        bool has = false;
        int size = 1;
        if (!getColor(*o, p, "color", 4, oc, has) || !getInt(*o, p, "size", size, 0, 64))
            return nullptr;
        t->enableOutline(oc, size);
    }
    if (const Json* s = member(v, "shadow")) {
        const std::string p = at(path, "shadow");
        if (!s->IsObject()) return fail(p, "expected an object"), nullptr;
        Color4B sc = Color4B::BLACK;
        bool has = false, hasOffset = false;
        float dx = 2, dy = -2;
        if (!getColor(*s, p, "color", 4, sc, has) || !getPair(*s, p, "offset", dx, dy, hasOffset))
            return nullptr;
        t->enableShadow(sc, Vec2(dx, dy));
    }
    return t;
}

Node* Builder::makeTextAtlas(const Json& v, const std::string& path) {
    std::string text, charMap, startChar = "0";
    int w = 0, h = 0;
    if (!getString(v, path, "text", text) || !getString(v, path, "charMap", charMap) ||
        !getString(v, path, "startChar", startChar) || !getInt(v, path, "itemWidth", w, 1, 4096) ||
        !getInt(v, path, "itemHeight", h, 1, 4096))
        return nullptr;
    for (const char* key : {"charMap", "itemWidth", "itemHeight"})
        if (!member(v, key)) return fail(at(path, key), "missing"), nullptr;
    if (startChar.size() != 1)
        return fail(at(path, "startChar"), "expected one character"), nullptr;
    return ui::TextAtlas::create(text, charMap, w, h, startChar);
}

Node* Builder::makeScrollView(const Json& v, const std::string& path) {
    std::string direction = "vertical";
    bool bounce = true;
    if (!getString(v, path, "direction", direction) || !getBool(v, path, "bounce", bounce))
        return nullptr;
    ui::ScrollView::Direction d;
    if (direction == "vertical")
        d = ui::ScrollView::Direction::VERTICAL;
    else if (direction == "horizontal")
        d = ui::ScrollView::Direction::HORIZONTAL;
    else if (direction == "both")
        d = ui::ScrollView::Direction::BOTH;
    else if (direction == "none")
        d = ui::ScrollView::Direction::NONE;
    else
        return fail(at(path, "direction"), "expected vertical, horizontal, both or none"), nullptr;
    ui::ScrollView* s = ui::ScrollView::create();
    if (!s) return nullptr;
    s->setDirection(d);
    s->setBounceEnabled(bounce);
    return s;
}

Node* Builder::makePanel(const Json& v, const std::string& path) {
    std::string frame;
    bool clip = false;
    bool touchable = false;
    if (!getString(v, path, "frame", frame) || !getBool(v, path, "clip", clip) ||
        !getBool(v, path, "touchable", touchable))
        return nullptr;
    ui::Layout* p = ui::Layout::create();
    if (!p) return nullptr;
    if (!frame.empty()) p->setBackGroundImage(frame);
    p->setClippingEnabled(clip);
    // A touchable panel takes and swallows what reaches it: a dialog's backdrop keeps the
    // screen beneath from reacting while the dialog is up.
    p->setTouchEnabled(touchable);
    return p;
}

Node* Builder::create(const std::string& type, const Json& v, const std::string& path) {
    if (type == "Node") return Node::create();
    if (type == "Sprite") return makeSprite(v, path);
    if (type == "Button") return makeButton(v, path);
    if (type == "Text") return makeText(v, path);
    if (type == "TextAtlas") return makeTextAtlas(v, path);
    if (type == "ScrollView") return makeScrollView(v, path);
    if (type == "Panel") return makePanel(v, path);
    fail(at(path, "type"), "unknown type \"" + type + "\"");
    return nullptr;
}

// The members every node type shares.
bool Builder::common(Node* n, const Json& v, const std::string& path, const Vec2& defaultAnchor) {
    std::string name;
    float px = 0, py = 0, ax = defaultAnchor.x, ay = defaultAnchor.y, w = 0, h = 0, sx = 1, sy = 1;
    bool hasPos, hasAnchor, hasSize, hasScale, hasColor, visible = true;
    int z = 0, tag = -1, opacity = 255;
    Color4B color;
    if (!getString(v, path, "name", name) || !getPair(v, path, "position", px, py, hasPos) ||
        !getPair(v, path, "anchor", ax, ay, hasAnchor) ||
        !getPair(v, path, "size", w, h, hasSize) || !getPair(v, path, "scale", sx, sy, hasScale) ||
        !getBool(v, path, "visible", visible) || !getInt(v, path, "zorder", z, -100000, 100000) ||
        !getInt(v, path, "tag", tag, INT32_MIN, INT32_MAX) ||
        !getInt(v, path, "opacity", opacity, 0, 255) ||
        !getColor(v, path, "color", 3, color, hasColor))
        return false;
    if (hasSize && (w < 0 || h < 0)) return fail(at(path, "size"), "negative size");
    n->setName(name);
    n->setAnchorPoint(Vec2(ax, ay));
    if (hasSize) {
        if (auto* t = dynamic_cast<ui::Text*>(n))
            t->setTextAreaSize(Size(w, h));
        else
            n->setContentSize(Size(w, h));
    }
    n->setPosition(px, py);
    n->setScale(sx, sy);
    n->setVisible(visible);
    n->setLocalZOrder(z);
    n->setTag(tag);
    n->setOpacity(uint8_t(opacity));
    if (hasColor) n->setColor(Color3B{color.r, color.g, color.b});
    return true;
}

Node* Builder::node(const Json& v, const std::string& path, int depth) {
    if (depth > kMaxDepth)
        return fail(path, "nested deeper than " + std::to_string(kMaxDepth) + " levels"), nullptr;
    if (!v.IsObject()) return fail(path, "expected a node object"), nullptr;
    const Json* typeV = member(v, "type");
    if (!typeV) return fail(at(path, "type"), "missing"), nullptr;
    if (!typeV->IsString()) return fail(at(path, "type"), "expected a string"), nullptr;
    const std::string type(typeV->GetString(), typeV->GetStringLength());

    Node* n = create(type, v, path);
    if (!n) return fail(path, "could not create a " + type), nullptr;
    bool container = type == "Node" || type == "Panel" || type == "ScrollView";
    if (!common(n, v, path, container ? Vec2::ZERO : Vec2::ANCHOR_MIDDLE)) return nullptr;

    if (auto* s = dynamic_cast<ui::ScrollView*>(n)) {
        float iw = 0, ih = 0;
        bool hasInner = false;
        if (!getPair(v, path, "innerSize", iw, ih, hasInner)) return nullptr;
        if (hasInner && (iw < 0 || ih < 0))
            return fail(at(path, "innerSize"), "negative size"), nullptr;
        s->setInnerContainerSize(hasInner ? Size(iw, ih) : s->getContentSize());
        s->jumpToTop();
    }

    const Json* children = member(v, "children");
    if (!children) return n;
    if (!children->IsArray()) return fail(at(path, "children"), "expected an array"), nullptr;
    for (rapidjson::SizeType i = 0; i < children->Size(); ++i) {
        const std::string childPath = at(path, "children") + "/" + std::to_string(i);
        Node* child = node((*children)[i], childPath, depth + 1);
        if (!child) return nullptr;
        n->addChild(child, child->getLocalZOrder()); // a scroll view puts it in its container
    }
    return n;
}

} // namespace

Node* LayoutLoader::createNode(const std::string& filename) {
    FileUtils* fu = FileUtils::getInstance();
    if (filename.empty() || fu->fullPathForFilename(filename).empty()) {
        log("LayoutLoader: %s: file not found", filename.c_str());
        return nullptr;
    }
    return createNodeFromString(fu->getStringFromFile(filename), filename);
}

Node* LayoutLoader::createNodeFromString(const std::string& json, const std::string& nameForLog) {
    rapidjson::Document doc;
    // Iterative parsing: a hostile file cannot exhaust the stack while being read.
    doc.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    if (doc.HasParseError()) {
        log("LayoutLoader: %s: syntax error at offset %zu: %s", nameForLog.c_str(),
            size_t(doc.GetErrorOffset()), rapidjson::GetParseError_En(doc.GetParseError()));
        return nullptr;
    }
    Builder builder;
    Node* root = builder.build(doc);
    if (!root || !builder.fault().empty()) {
        // The partly built tree is autoreleased and goes with the next pool drain.
        log("LayoutLoader: %s: %s", nameForLog.c_str(), builder.fault().c_str());
        return nullptr;
    }
    return root;
}

} // namespace tw
