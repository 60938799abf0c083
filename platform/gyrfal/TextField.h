// A text in a box on the display tree, drawn from the glyph pages of the painter's fonts.
#pragma once

#include <memory>
#include <string>

#include "gyrfal/DisplayObject.h"
#include "gyrfal/Text.h"

namespace gyrfal {

class TextField : public DisplayObject {
public:
    // A box of width x height design units; colour 0xRRGGBB. Alignment is centred both ways.
    static std::shared_ptr<TextField> create(float width, float height, std::string text,
                                             std::string fontName = "Arial", float fontSize = 12,
                                             unsigned color = 0, bool bold = false);

    const std::string& text() const { return _text; }
    void setText(std::string text);
    const std::string& fontName() const { return _format.family; }
    void setFontName(std::string family);
    float fontSize() const { return _format.size; }
    void setFontSize(float size);
    unsigned color() const { return _color; }
    void setColor(unsigned rgb) { _color = rgb; }
    bool bold() const { return _format.bold; }
    void setBold(bool bold);
    HAlign hAlign() const { return _format.hAlign; }
    void setHAlign(HAlign a);
    VAlign vAlign() const { return _format.vAlign; }
    void setVAlign(VAlign a);
    // Shows the text in capitals (Latin and Cyrillic); `text()` stays as it was set.
    bool upperCase() const { return _format.upperCase; }
    void setUpperCase(bool on);
    // Shrinks the font until the text fits the box.
    bool autoScale() const { return _format.autoScale; }
    void setAutoScale(bool on);
    bool wordWrap() const { return _format.wordWrap; }
    void setWordWrap(bool on);
    // The box; the text never changes it.
    float boxWidth() const { return _boxWidth; }
    float boxHeight() const { return _boxHeight; }
    void setBoxSize(float width, float height);

    // The layout as last drawn (or laid out now with these fonts).
    const TextLayoutResult& layout(FontRegistry& fonts);

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    void render(Painter& painter) override;

protected:
    TextField(float width, float height, std::string text, TextFormat format, unsigned color);

private:
    void invalidate() { _dirty = true; }

    std::string _text;
    TextFormat _format;
    unsigned _color;
    float _boxWidth, _boxHeight;
    bool _dirty = true;
    const FontRegistry* _laidOutWith = nullptr;
    int _laidOutGlyphs = -1;
    TextLayoutResult _layout;
};

}  // namespace gyrfal
