// A text field with an upper-case mode (every text set is stored upper-cased while it is on),
// a label key and a text key for translation, and a settable colour. Its screen disposes it.
#pragma once

#include <memory>
#include <string>

#include "gyrfal/TextField.h"

class CustomTextfield : public gyrfal::TextField {
public:
    static std::shared_ptr<CustomTextfield> create(int width, int height, const std::string& text,
                                                   const std::string& fontName = "Arial", double fontSize = 12,
                                                   std::uint32_t color = 0, bool bold = false);
    ~CustomTextfield() override = default;

    // Stores the text, upper-cased while upperCase is on.
    virtual void setText(const std::string& text);
    const std::string& text() const { return gyrfal::TextField::text(); }
    // Fills the text from the language dictionary; nothing here (see TextDefault).
    virtual void translate() {}

    std::uint32_t fontColor() const { return _fontColor; }
    void setFontColor(std::uint32_t rgb);
    double getLineHeight() const { return _lineHeight; }
    void setLineHeight(double v) { _lineHeight = v; }
    bool upperCase() const { return _upperCase; }
    void setUpperCase(bool on) { _upperCase = on; }
    const std::string& textId() const { return _textId; }
    void setTextId(std::string v) { _textId = std::move(v); }
    // Kept; the framework's layout has no leading of its own.
    double leading() const { return _leading; }
    void setLeading(double v) { _leading = v; }
    // The label key, which takes precedence over textId.
    const std::string& textLabel() const { return _textLabel; }
    void setTextLabel(std::string v) { _textLabel = std::move(v); }
    void setLoc(double x, double y) { setPosition(static_cast<float>(x), static_cast<float>(y)); }

protected:
    CustomTextfield(int width, int height, const std::string& text, const std::string& fontName, double fontSize,
                    std::uint32_t color, bool bold);

private:
    std::uint32_t _fontColor = 0;
    double _lineHeight = 0;
    bool _upperCase = false;
    std::string _textId;
    double _leading = 0;
    std::string _textLabel;
};
