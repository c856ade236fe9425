#pragma once
// Layers receive touches and the Back key; a scene holds one layer.

#include <memory>
#include <vector>

#include "engine/node.h"

namespace engine {

// One finger. `view` is where the host saw it: pixels, origin top left.
struct Touch {
    int id = 0;
    Point view;
    // The same place in the design frame (origin bottom left).
    Point location() const;
};

using TouchSet = std::vector<Touch>;  // never empty when a handler sees it

class Layer : public Node {
public:
    Layer();

    // The layer's set-up; false means it failed and the layer must not be used.
    virtual bool init() { return true; }

    virtual void touches_began(const TouchSet&) {}
    virtual void touches_moved(const TouchSet&) {}
    virtual void touches_ended(const TouchSet&) {}
    virtual void touches_cancelled(const TouchSet& touches) { touches_ended(touches); }
    virtual void key_back() {}

    void set_touch_enabled(bool on) { touch_enabled_ = on; }
    bool touch_enabled() const { return touch_enabled_; }
    void set_keypad_enabled(bool on) { keypad_enabled_ = on; }
    bool keypad_enabled() const { return keypad_enabled_; }

private:
    bool touch_enabled_ = false;
    bool keypad_enabled_ = false;
};

class Scene : public Node {
public:
    static std::unique_ptr<Scene> create();
    // The scene's layer (the first layer child), or null.
    Layer* layer() const;

    // A scene whose pictures stay loaded after it is left (the front end,
    // visited again and again); a scene's pictures are otherwise released
    // when it is replaced, unless the next scene uses them too.
    void set_keeps_pictures(bool on) { keeps_pictures_ = on; }
    bool keeps_pictures() const { return keeps_pictures_; }

protected:
    Scene();

private:
    bool keeps_pictures_ = false;
};

// Makes a layer of class T with its set-up run: null when the set-up fails.
template <class T>
std::unique_ptr<T> create_layer() {
    auto layer = std::make_unique<T>();
    if (!layer->init()) return nullptr;
    return layer;
}

// A scene holding `layer`; null when there is no layer (its set-up failed).
std::unique_ptr<Scene> scene_holding(std::unique_ptr<Layer> layer);

// A scene holding a new layer of class T; null when the layer's set-up fails.
template <class T>
std::unique_ptr<Scene> scene_of() {
    return scene_holding(create_layer<T>());
}

}  // namespace engine
