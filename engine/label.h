#pragma once
// A line of text in a TrueType font. Its content size is the measured text box.

#include <memory>
#include <string>

#include "engine/node.h"

namespace engine {

class Font;

class Label : public Node {
public:
    static std::unique_ptr<Label> create(const std::string& text, const std::string& font, float size);

    void set_text(const std::string& text);
    const std::string& text() const { return text_; }
    float font_size() const { return size_; }
    const Font& font() const { return *font_; }

protected:
    Label(const std::string& text, std::shared_ptr<Font> font, float size);
    void draw(DrawList& list, const Affine& world) const override;

private:
    std::string text_;
    std::shared_ptr<Font> font_;
    float size_;
};

}  // namespace engine
