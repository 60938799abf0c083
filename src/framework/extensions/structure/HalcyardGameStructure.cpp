// A catalogue entry, to and from the framework's store.
#include "framework/extensions/structure/HalcyardGameStructure.h"

#include <sstream>

#include "framework/HalcyardGameFrameworkAddons.h"
#include "framework/extensions/DownloadRules.h"

// Holds one catalogue game as its own copy of the XML element and reads the fields from that copy
// on demand. object and restore are a pair: the first writes the entry for the store, the second
// checks it again from scratch before building a game. Links are vetted when read, not when
// stored, so an unsafe one stays in the XML but comes out empty.
HalcyardGameStructure::HalcyardGameStructure(const pugi::xml_node& game, std::uint32_t index)
    : _gameXml(std::make_shared<pugi::xml_document>()), _intIndex(index) {
    _gameXml->append_copy(game);
}

std::shared_ptr<HalcyardGameStructure> HalcyardGameStructure::restore(const runtime::Value& entry) {
    const runtime::Map* m = entry.map();
    if (!m) return nullptr;
    auto field = [m](const char* k) -> const runtime::Value* {
        auto it = m->find(k);
        return it == m->end() ? nullptr : &it->second;
    };
    const runtime::Value *xml = field("xml"), *index = field("index"), *active = field("active");
    if (!xml || !xml->text() || !index || !active || !active->flag()) return nullptr;
    const auto i = index->integer();
    // The index must fit 32 bits before the cast below: 4294967295 is still accepted, while
    // 4294967296 would wrap to 0.
    if (!i || *i < 0 || *i > 0xFFFFFFFFll) return nullptr;
    pugi::xml_document doc;
    const std::string& text = *xml->text();
    // A text that declares a doctype is turned away before the parser sees it.
    if (framework::declaresDoctype(text) || !doc.load_buffer(text.data(), text.size())) return nullptr;
    auto game = doc.document_element();
    // An empty document has a null root with an empty name, so it fails here too. The parser
    // accepts several top-level elements, hence the test for a sibling.
    if (std::string(game.name()) != "game" || game.next_sibling()) return nullptr;
    if (!framework::isGameId(game.child("id").text().get())) return nullptr;
    auto s = std::make_shared<HalcyardGameStructure>(game, static_cast<std::uint32_t>(*i));
    s->setActive(*active->flag());
    return s;
}

std::string HalcyardGameStructure::id() const { return game().child("id").text().get(); }

std::string HalcyardGameStructure::image() const { return framework::safeLinkOrEmpty(game().child("image").text().get()); }

// A missing system group or field needs no check: pugixml passes null nodes along the chain and
// ends in an empty text.
std::string HalcyardGameStructure::groupText(const char* name) const {
    const std::string& os = HalcyardGameFrameworkAddons::instance().os();
    return game().child(os.c_str()).child(name).text().get();
}

std::string HalcyardGameStructure::version() const { return framework::trimmed(groupText("version")); }

std::string HalcyardGameStructure::url() const { return framework::safeLinkOrEmpty(groupText("url")); }

runtime::Value HalcyardGameStructure::object() const {
    std::ostringstream out;
    // Prints the element alone, without indentation, so restore finds a single root.
    game().print(out, "", pugi::format_raw);
    runtime::Map m;
    m["xml"] = out.str();
    m["active"] = _bActive;
    m["index"] = static_cast<std::int64_t>(_intIndex);
    return m;
}
