// The downloaded documents as the framework reads them: the bytes become an XML document, or
// nothing when they do not parse or have no root element (asynLoadXML's rule).
#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace fuzzing {

inline std::shared_ptr<pugi::xml_document> downloadedXml(const std::uint8_t* data, std::size_t size) {
    auto doc = std::make_shared<pugi::xml_document>();
    if (!doc->load_buffer(data, size) || !doc->document_element()) return nullptr;
    return doc;
}

}  // namespace fuzzing
