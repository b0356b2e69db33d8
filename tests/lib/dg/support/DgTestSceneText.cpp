/*
 * Writes a node to a memory buffer, reads such text back into a scene, and compares two nodes
 * field by field through their printed values. A round-trip test runs the three in that order.
 */
#include "tests/lib/dg/support/DgTestSceneText.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/fields/SoField.h>
#include <Inventor/lists/SoFieldList.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cstdlib>

namespace {

void* grow(void* buffer, size_t size)
{
    return std::realloc(buffer, size);
}

}  // namespace

std::string dgTestWriteScene(SoNode* node)
{
    SoOutput out;
    // The buffer must come from malloc because grow hands it to realloc.
    out.setBuffer(std::malloc(1024), 1024, grow);
    SoWriteAction write(&out);
    write.apply(node);
    void* buffer = nullptr;
    size_t size = 0;
    // Growing may have moved the buffer, so its current address is asked for here, and that one is
    // freed after the copy.
    out.getBuffer(buffer, size);
    std::string text(static_cast<const char*>(buffer), size);
    std::free(buffer);
    return text;
}

SoSeparator* dgTestReadScene(const std::string& text)
{
    SoInput in;
    in.setBuffer(text.data(), text.size());
    return SoDB::readAll(&in);
}

std::string dgTestFieldDifference(SoNode* a, SoNode* b)
{
    if (a->getTypeId() != b->getTypeId()) return "types differ";
    SoFieldList fields;
    a->getFields(fields);
    for (int i = 0; i < fields.getLength(); i++) {
        SbName name;
        a->getFieldName(fields[i], name);
        // Fields are matched by name, not by position in the list.
        SoField* other = b->getField(name);
        if (!other) return std::string("no field ") + name.getString();
        SbString textA, textB;
        fields[i]->get(textA);
        other->get(textB);
        if (textA != textB)
            return std::string(name.getString()) + ": " + textA.getString() + " / " + textB.getString();
    }
    return "";
}
