// The element factory: turns a layout key into a button, text, frame-animated clip, image or
// sprite at its designed place (GV::getParamByElementName) with its pictures from the game
// atlas set (GV::depositary), adds it on top of the given container and returns it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gyrfal/DisplayObjectContainer.h"
#include "gyrfal/Geometry.h"
#include "gyrfal/Texture.h"
#include "screens/elements/TouchHandler.h"

class CustomButton;
class CustomClip;
class CustomImage;
class CustomSprite;
class CustomTextfield;
class GameSettings;

class ElementsCreator {
public:
    using TexturePtr = std::shared_ptr<gyrfal::Texture>;

    // Throws std::runtime_error "нет такого елемента <name>" for a key without a record, and
    // an error naming the prefix when no texture has the record's prefix.
    // `state` 0: no down skin; 1: the second texture is the down skin; 2: the first for both.
    std::shared_ptr<CustomButton> addButton(const std::string& name, gyrfal::DisplayObjectContainer& target,
                                            TouchHandler func = nullptr, const std::string& idTxt = "",
                                            std::uint32_t state = 0, bool dragAndDrop = false,
                                            std::uint32_t color = 0, double textSize = 50, double lineHeight = 0,
                                            bool upperCase = true, bool translate = true);
    // Never fails: a key without a record (or without a style) gives a 60 x 30 bold black field.
    std::shared_ptr<CustomTextfield> addText(const std::string& id, gyrfal::DisplayObjectContainer& target,
                                             bool upperCase = true, const std::string& sText = "",
                                             const std::string& fontName = "");
    // The record's textures (or, without a record, those of the prefix `idMovie`), at `coord`,
    // else at the record's place; named `idMovie`, showing frame 0, not on any frame clock.
    // Throws naming the prefix when no texture has it.
    std::shared_ptr<CustomClip> addClip(const std::string& idMovie, gyrfal::DisplayObjectContainer& container,
                                        TouchHandler func = nullptr, std::optional<gyrfal::Point> coord = std::nullopt,
                                        int fps = 12);
    // With a record: its first texture at its place, named after the record's id. Without: the
    // first texture of the prefix `name` at (0, 0), unnamed. Throws naming the prefix when no
    // texture has it.
    std::shared_ptr<CustomImage> addImage(const std::string& name, gyrfal::DisplayObjectContainer& target,
                                          std::optional<gyrfal::Point> point = std::nullopt,
                                          std::optional<std::string> key = std::nullopt,
                                          std::optional<std::string> atlasName = std::nullopt);
    // A sprite holding the image of the record (at `point`, else the record's place; named after
    // the record's id; handler `func`); without a record an unnamed sprite at (0, 0) holding
    // the first texture of the prefix `name`. Throws naming the prefix when no texture has it.
    std::shared_ptr<CustomSprite> addSprite(const std::string& name, gyrfal::DisplayObjectContainer& target,
                                            TouchHandler func = nullptr,
                                            std::optional<gyrfal::Point> point = std::nullopt);
    // The first texture of the prefix, or null.
    TexturePtr getTexture(const std::string& name);

    // A picture of the program's own library class `name` as an image. Nothing calls it.
    std::shared_ptr<CustomImage> addBackground(const std::string& name, gyrfal::DisplayObjectContainer& target);
    // Removes and disposes the last button, clip and image made. Nothing calls it.
    void remove();

private:
    std::vector<TexturePtr> texturesOf(const std::string& prefix) const;

    std::shared_ptr<GameSettings> _gameSettings;
    std::weak_ptr<gyrfal::DisplayObjectContainer> _target;
    TexturePtr _skin1;
    TexturePtr _skin2;
    std::string _label;
    TouchHandler _func;
    std::weak_ptr<CustomButton> _elementButton;
    std::weak_ptr<CustomClip> _elementMovie;
    std::weak_ptr<CustomImage> _imgSprite;
};
