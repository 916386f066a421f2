// Shared entry of the fuzz targets whose input is one document: the bytes are parsed as a
// document, and the root and each of its children are handed to the target's reader, so that
// an element is reached with or without a wrapper around it.
#pragma once

#include "storage/Errors.h"
#include "storage/XMLData.h"

#include <cstddef>
#include <cstdint>
#include <memory>

template <typename Reader> int FuzzDocumentNodes(const uint8_t* data, size_t size, Reader read) {
    std::unique_ptr<XMLNode> doc;
    try {
        doc = XMLNode::CreateFromBytes(reinterpret_cast<const char*>(data),
                                       static_cast<qsizetype>(size));
    } catch (const EHalvoraError&) {
        return 0;
    }
    if (!doc)
        return 0;
    read(*doc);
    for (const auto& child : doc->Children)
        read(*child);
    return 0;
}
