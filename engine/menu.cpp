/*
 * Turns touches, given as world points, into button presses. touch_began pairs a touch id with the
 * button under it, touch_moved shows that button as selected while the finger is over it, and
 * touch_ended drops the pair and activates the button if the finger is still there. The pairs hold
 * bare pointers to child buttons, so a button must stay alive while a touch tracks it.
 */
#include "engine/menu.h"

#include <algorithm>

#include "engine/director.h"
#include "engine/draw_list.h"
#include "engine/texture_cache.h"

namespace engine {

MenuItemImage::MenuItemImage(const Texture* normal, const Texture* selected, std::function<void()> callback)
    : normal_(normal), selected_picture_(selected), callback_(std::move(callback)) {
    // The normal picture sets the box for both states, and must not be null.
    set_content_size(normal->size);
}

std::unique_ptr<MenuItemImage> MenuItemImage::make(const std::string& normal, const std::string& selected,
                                                   std::function<void()> callback) {
    TextureCache& cache = texture_cache();
    return std::unique_ptr<MenuItemImage>(new MenuItemImage(cache.get(normal), cache.get(selected), std::move(callback)));
}

void MenuItemImage::draw(DrawList& list, const Affine& world) const {
    const Texture* tex = selected_ ? selected_picture_ : normal_;
    draw_picture(list, tex, world, content_size(), color(), opacity());
}

Menu::Menu() {
    set_anchor({0, 0});
    set_content_size(director().win_size());
}

std::unique_ptr<Menu> Menu::create() { return std::unique_ptr<Menu>(new Menu()); }

MenuItemImage* Menu::item_at(Point world) const {
    if (!visible()) return nullptr;
    // Buttons' bounding boxes are in the menu's own space, so the point is brought there once for
    // all of them.
    const Point local = to_node_space(world);
    // The topmost button wins: children are in draw order.
    for (std::size_t i = child_count(); i-- > 0;) {
        auto* item = dynamic_cast<MenuItemImage*>(child_at(i));
        if (item && item->visible() && item->bounding_box().contains(local)) return item;
    }
    return nullptr;
}

void Menu::touch_began(int id, Point world) {
    // Drops a pair left over from an earlier touch with this id, so an id has at most one pair, as
    // touch_ended expects.
    touch_cancelled(id);
    if (MenuItemImage* item = item_at(world)) {
        item->set_selected(true);
        tracked_.push_back({id, item});
    }
}

void Menu::touch_moved(int id, Point world) {
    for (Tracked& t : tracked_) {
        if (t.id != id) continue;
        // Sliding onto another button, or under one drawn on top, counts as leaving; sliding back
        // selects the button again.
        t.item->set_selected(item_at(world) == t.item);
    }
}

void Menu::touch_ended(int id, Point world) {
    auto it = std::find_if(tracked_.begin(), tracked_.end(), [id](const Tracked& t) { return t.id == id; });
    if (it == tracked_.end()) return;
    MenuItemImage* item = it->item;
    // The pair is gone and the button unselected before the callback runs, and nothing here
    // touches the menu afterwards, so the callback finds the tracking already settled.
    tracked_.erase(it);
    item->set_selected(false);
    if (item_at(world) == item) item->activate();
}

void Menu::touch_cancelled(int id) {
    for (auto it = tracked_.begin(); it != tracked_.end();) {
        if (it->id == id) {
            it->item->set_selected(false);
            it = tracked_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
