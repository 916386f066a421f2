// Fuzzes the document reader: plain text, "#"-compressed text and the binary form.
#include "storage/Errors.h"
#include "storage/XMLData.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::unique_ptr<XMLNode> doc;
    try {
        doc = XMLNode::CreateFromBytes(reinterpret_cast<const char*>(data),
                                       static_cast<qsizetype>(size));
    } catch (const EHalvoraError&) {
        return 0;
    }
    // Whatever the reader accepts, the writer writes back readably, in both forms.
    try {
        XMLNode::CreateFromBytes(doc->SaveToText());
        XMLNode::CreateFromBytes(doc->SaveToFileBytes());
    } catch (const EHalvoraError&) {
        std::abort();
    }
    return 0;
}
