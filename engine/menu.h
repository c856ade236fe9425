#pragma once
// Image buttons in a menu. A button calls back when a touch that began on it
// ends on it. Buttons never take a touch from the layer: the layer's own
// handlers see every touch too.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/sprite.h"

namespace engine {

class MenuItemImage : public Node {
public:
    template <class T>
    static std::unique_ptr<MenuItemImage> create(const std::string& normal, const std::string& selected, T* target,
                                                 void (T::*method)()) {
        return make(normal, selected, [target, method] { (target->*method)(); });
    }
    static std::unique_ptr<MenuItemImage> make(const std::string& normal, const std::string& selected,
                                               std::function<void()> callback);

    bool selected() const { return selected_; }
    void set_selected(bool s) { selected_ = s; }
    void activate() const {
        if (callback_) callback_();
    }
    const Texture* normal_texture() const { return normal_; }
    const Texture* selected_texture() const { return selected_picture_; }

protected:
    MenuItemImage(const Texture* normal, const Texture* selected, std::function<void()> callback);
    void draw(DrawList& list, const Affine& world) const override;

private:
    TextureRef normal_;
    TextureRef selected_picture_;
    std::function<void()> callback_;
    bool selected_ = false;
};

// A full-window container of buttons; moving the menu moves its buttons.
class Menu : public Node {
public:
    static std::unique_ptr<Menu> create();

    MenuItemImage* add_item(std::unique_ptr<MenuItemImage> item) { return add_child(std::move(item)); }

    // Touch tracking, driven by the director's dispatch (touch ids from the host).
    void touch_began(int id, Point world);
    void touch_moved(int id, Point world);
    void touch_ended(int id, Point world);
    void touch_cancelled(int id);

private:
    Menu();
    MenuItemImage* item_at(Point world) const;
    struct Tracked {
        int id;
        MenuItemImage* item;
    };
    std::vector<Tracked> tracked_;
};

}  // namespace engine
