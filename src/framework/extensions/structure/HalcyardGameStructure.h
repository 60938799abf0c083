// One game of the more-games catalogue: its "game" element, its place among the games listed
// for this system kind, and whether the player has seen it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <pugixml.hpp>

#include "runtime/Value.h"

class HalcyardGameStructure {
public:
    // Keeps a copy of the element.
    HalcyardGameStructure(const pugi::xml_node& game, std::uint32_t index);
    // From a stored entry ("xml", "index", "active"); none when any of them is missing, of the
    // wrong type or out of range, when the text is not one "game" element, or when its id is
    // not an id.
    static std::shared_ptr<HalcyardGameStructure> restore(const runtime::Value& entry);

    // Its text; the catalogue's ids are checked when they are read, so this is an id.
    std::string id() const;
    // The picture's address and, for this system kind, the version and the page; empty where
    // missing, and empty too for an address that is not a safe https link.
    std::string image() const;
    std::string version() const;
    std::string url() const;

    bool active() const { return _bActive; }
    void setActive(bool active) { _bActive = active; }
    std::uint32_t index() const { return _intIndex; }
    void setIndex(std::uint32_t index) { _intIndex = index; }
    const pugi::xml_node game() const { return _gameXml->document_element(); }
    // A store entry of "xml", "active" and "index".
    runtime::Value object() const;

private:
    std::string groupText(const char* name) const;

    std::shared_ptr<pugi::xml_document> _gameXml;
    bool _bActive = false;
    std::uint32_t _intIndex = 0;
};
