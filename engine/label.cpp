#include "engine/label.h"

#include "engine/font.h"
#include "engine/services.h"

namespace engine {

Label::Label(const std::string& text, std::shared_ptr<Font> font, float size)
    : font_(std::move(font)), size_(size) {
    set_text(text);
}

std::unique_ptr<Label> Label::create(const std::string& text, const std::string& font, float size) {
    return std::unique_ptr<Label>(new Label(text, font_source().font(font), size));
}

void Label::set_text(const std::string& text) {
    text_ = text;
    set_content_size(font_->measure(text_, size_));
}

void Label::draw(DrawList&, const Affine&) const {
    // Glyph quads come from the renderer's glyph atlas (see engine/gl).
}

}  // namespace engine
