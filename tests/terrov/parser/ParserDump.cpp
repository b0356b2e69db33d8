/*
 * Turns the outcome of a parse into plain text that a test can compare as one string.
 * watchExpressions has to run before the parse: it empties a map shared by the whole process and
 * installs a watcher that records the operands of nodes as the grammar makes them. After the
 * parse, expText walks a tree through that map and typeText names types. parserDump combines both
 * with the input, map, viewer and monitor settings, in a fixed order so that equal results give
 * equal text. A setting that is absent prints as "-" or drops its whole line.
 */
#include "ParserDump.h"

#include <cstdio>
#include <map>
#include <sstream>
#include <vector>

#include "ParserTestSupport.h"
#include "lib/cf/CfArrayExpVar.h"
#include "lib/cf/CfArrayVar.h"
#include "lib/cf/CfColorList.h"
#include "lib/cf/CfColorValueList.h"
#include "lib/cf/CfExpVar.h"
#include "lib/cf/CfInputSpec.h"
#include "lib/cf/CfKeyVar.h"
#include "lib/cf/CfVarList.h"
#include "lib/dv/exps/DvColumnNameExp.h"
#include "lib/dv/exps/DvConstantExp.h"
#include "lib/dv/exps/DvConvertExp.h"
#include "lib/dv/exps/DvMessage.h"
#include "lib/dv/exps/DvVectorIndexExp.h"
#include "lib/dv/ops/DvExpOp.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvDateTimeType.h"
#include "lib/dv/types/DvDoubleType.h"
#include "lib/dv/types/DvFixedVectorType.h"
#include "lib/dv/types/DvFloatType.h"
#include "lib/dv/types/DvIntType.h"
#include "lib/dv/types/DvKeyIndexType.h"
#include "lib/dv/types/DvUniqueStringType.h"
#include "terrov/geo/CfGeoHierarchy.h"

namespace {

// Keyed by node address and created on first use. An address says nothing once its node is gone,
// which is why the map is cleared before a new round of parses.
std::map<DvExp*, std::vector<DvExp*>>& operandsOf()
{
    static std::map<DvExp*, std::vector<DvExp*>> operands;
    return operands;
}

// Copies the operand pointers, so the caller's array need not outlive the call. A node recorded
// again at the same address replaces the older entry, and one with no operands still gets an empty
// entry.
void recordNode(DvExp* node, DvExp* const* operands, int n)
{
    operandsOf()[node].assign(operands, operands + n);
}

// True for derived classes too, so wherever several types are tested in turn the more special one
// must be tested first or excluded. The object must not be null.
bool isA(const DvBase* object, DvTypeId id)
{
    return object->isSubClass(id);
}

// %g keeps six significant digits: 0.4f prints as 0.4 without its rounding tail, but 1234567
// prints as 1.23457e+06, so values that differ only beyond the sixth digit look alike.
std::string number(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// A cell of a number, text or date type (dates as year-month-day).
std::string cellText(DvDataType* type, const void* cell)
{
    // Tested before any conversion, so that a null value is never read as a number or text.
    if (type->isNull(cell)) return "?";
    if (isA(type, DvDateTimeType::getClassTypeId())) {
        const char* text = type->stringValue(cell, DV_STRING_PRECISE, "%Y-%M-%D");
        // A date that gives no text gets a marker, since a std::string cannot be built from a null
        // pointer.
        return text ? text : "(unprintable)";
    }
    // Integers skip number() and keep all their digits. Key indices are left out here and take one
    // of the two ways below.
    if (isA(type, DvIntType::getClassTypeId()) && !isA(type, DvKeyIndexType::getClassTypeId()))
        return std::to_string(type->intValue(cell));
    if (type->supportsDoubleValue()) return number(type->doubleValue(cell));
    return std::string("\"") + type->stringValue(cell, DV_STRING_PRECISE, nullptr) + "\"";
}

// No list and an empty list both print as "-".
std::string list(CfVarList* vars)
{
    if (!vars || vars->size() == 0) return "-";
    std::string text;
    for (unsigned i = 0; i < vars->size(); i++) {
        if (i) text += ",";
        text += static_cast<const char*>((*vars)[i]->getName());
    }
    return text;
}

// Writes "value:index" pairs, so values 0 and 50 with indexes 0 and 1 give "0:0 50:1". Unlike
// list(), only a missing list gives "-"; an empty one gives no text.
std::string valueList(CfColorValueList* values)
{
    if (!values) return "-";
    std::string text;
    for (unsigned i = 0; i < values->getNumValues(); i++) {
        double value;
        unsigned index;
        values->getValue(i, value, index);
        text += (i ? " " : "") + number(value) + ":" + std::to_string(index);
    }
    return text;
}

// The quotes tell an empty text, printed as two quotes, from a missing one, printed as "-".
std::string quoted(const char* text)
{
    return text ? std::string("\"") + text + "\"" : "-";
}

void dumpVariable(std::ostringstream& out, CfVar* var)
{
    // This test is what makes the cast to CfExpVar below valid.
    bool computed = isA(var, CfExpVar::getClassTypeId());
    out << (computed ? "computed " : "column ") << static_cast<const char*>(var->getName()) << ": "
        << typeText(var->getType());
    if (computed) out << " = " << expText(static_cast<CfExpVar*>(var)->getExp());
    CfVarList* keys = nullptr;
    // Plain and computed arrays are separate classes that each have their own getKeys(), so both
    // are tried; a scalar matches neither and gets no "keys" part.
    if (isA(var, CfArrayVar::getClassTypeId())) keys = static_cast<CfArrayVar*>(var)->getKeys();
    if (isA(var, CfArrayExpVar::getClassTypeId())) keys = static_cast<CfArrayExpVar*>(var)->getKeys();
    if (keys) out << " keys " << list(keys);
    out << "\n";
}

void dumpKey(std::ostringstream& out, CfKeyVar* key)
{
    out << "key " << static_cast<const char*>(key->getName()) << ": " << typeText(key->getType()) << " =";
    DvTable* table = key->getKeyTable();
    // The values of a key are the rows of the first column of its table, printed in row order.
    DvColumn* column = table->column(0);
    for (unsigned row = 0; row < table->nRows(); row++)
        out << " " << cellText(column->type(), column->datap(row));
    if (key->getFormat()) out << " format " << quoted(key->getFormat());
    // Printed only when it differs from the name, so keys without a narrow name of their own stay
    // short.
    if (key->getNarrowName() != key->getName())
        out << " narrow " << static_cast<const char*>(key->getNarrowName());
    out << "\n";
}

void dumpViewer(std::ostringstream& out, FakeViewer* viewer)
{
    TerrovViewerSettings& s = viewer->settings();
    TerrovViewerSettings::heightInfoStruct& h = s.heightInfo();
    // The line appears as soon as one field differs from its default, which for the scale is 1 and
    // not 0. It then shows all the fields, so "height first;" gives "height var=first scale=1
    // legend=0 title=-".
    if (h._heightVar || h._heightScale != 1.0f || h._legendOn || h._legendTitle)
        out << "height var=" << (h._heightVar ? static_cast<const char*>(h._heightVar->getName()) : "-")
            << " scale=" << number(h._heightScale) << " legend=" << int(h._legendOn)
            << " title=" << quoted(h._legendTitle) << "\n";
    TerrovViewerSettings::colorInfoStruct& c = s.colorInfo();
    if (c._colorVar || c._colorList || c._scaleList || c._bucketsList || c._normalize ||
        c._legendOn || c._legendTitle || c._nLegendLabels) {
        out << "color var=" << (c._colorVar ? static_cast<const char*>(c._colorVar->getName()) : "-")
            << " colors=";
        if (!c._colorList) out << "-";
        // The list is tested in the loop condition because it may be null, in which case "-" has
        // already been written.
        for (unsigned i = 0; c._colorList && i < c._colorList->getNumColors(); i++) {
            int packed;
            c._colorList->getColor(i, packed);
            char hex[8];
            // Padding to six digits keeps colours with leading zeros the same length: a packed 255
            // prints as 0000FF. The buffer has room for these digits and the terminator.
            std::snprintf(hex, sizeof hex, "%06X", unsigned(packed));
            out << (i ? "," : "") << hex;
        }
        // The int() casts make flags print as digits even if their type is a character type.
        out << " scale=" << valueList(c._scaleList) << " buckets=" << valueList(c._bucketsList)
            << " normalize=" << int(c._normalize) << " legend=" << int(c._legendOn)
            << " title=" << quoted(c._legendTitle) << " labels=";
        if (!c._nLegendLabels) out << "-";
        for (int i = 0; i < c._nLegendLabels; i++) out << (i ? "," : "") << quoted(c._legendLabels[i]);
        out << "\n";
    }
    if (s.getFilter()) out << "filter " << expText(s.getFilter()) << "\n";
    // Only its presence is noted, since the text of a message depends on a table row; the world
    // example checks such a text.
    if (s.getMessage()) out << "message\n";
    if (s.getExecute()) out << "execute quoted=" << int(s.getExecute()->getShellQuoting()) << "\n";
    if (s.getTitleString()) out << "title " << quoted(s.getTitleString()) << "\n";
    // The whole line hangs on the first slider; the second is optional and prints as "-".
    if (s.getSliderAKeyVar())
        out << "sliders A=" << static_cast<const char*>(s.getSliderAKeyVar()->getName()) << " B="
            << (s.getSliderBKeyVar() ? static_cast<const char*>(s.getSliderBKeyVar()->getName()) : "-")
            << " Avars=" << list(s.getSliderAVars()) << " Bvars=" << list(s.getSliderBVars())
            << " ABvars=" << list(s.getSliderABVars()) << "\n";
    // The calls the fake viewer recorded come last, in the order they happened.
    for (const std::string& event : viewer->events) out << "shown " << event << "\n";
}

}  // namespace

// Call before the parse whose trees are to be printed. Entries from earlier parses are dropped
// first, because a new node may get the address of an old one and would be printed with the wrong
// operands.
void watchExpressions()
{
    operandsOf().clear();
    Parser::setExpWatcher(recordNode);
}

std::string expText(DvExp* exp)
{
    // A column reference and a constant are leaves: they print without parentheses and need no
    // entry in the map.
    if (isA(exp, DvColumnNameExp::getClassTypeId()))
        return static_cast<const char*>(static_cast<DvColumnNameExp*>(exp)->name());
    // A constant needs no table row, so it is evaluated with a null argument.
    if (isA(exp, DvConstantExp::getClassTypeId()))
        return cellText(exp->type(), exp->evaluateInternal(nullptr));
    std::string text = std::string("(") + exp->typeName();
    if (isA(exp, DvConvertExp::getClassTypeId())) {
        text += ":" + typeText(exp->type());
        // Conversions can arise outside the grammar, where the watcher does not see them. For
        // these the operand is taken from the node itself; recorded ones go on to the general case
        // below.
        auto found = operandsOf().find(exp);
        if (found == operandsOf().end())  // made by a computed variable, not the grammar
            return text + " " + expText(static_cast<DvConvertExp*>(exp)->child()) + ")";
    }
    auto found = operandsOf().find(exp);
    // A node that was not recorded prints a marker in place of its operands, so a test that did
    // not call watchExpressions gets a readable mismatch.
    if (found == operandsOf().end()) return text + " (unknown))";
    for (DvExp* operand : found->second) text += " " + expText(operand);
    // The index is a number held in the node and not an operand, so the map does not have it. A
    // node over column v with index 1 ends in " v 1)".
    if (isA(exp, DvVectorIndexExp::getClassTypeId()))
        text += " " + std::to_string(static_cast<DvVectorIndexExp*>(exp)->index());
    return text + ")";
}

std::string typeText(DvDataType* type)
{
    if (!type) return "(none)";
    // Comes before the int test so that a type which counts as both is named by its key table.
    if (isA(type, DvKeyIndexType::getClassTypeId()))
        return std::string("key ") + static_cast<const char*>(static_cast<DvKeyIndexType*>(type)->getKeyTable()->name());
    if (isA(type, DvIntType::getClassTypeId())) return "int";
    if (isA(type, DvFloatType::getClassTypeId())) return "float";
    if (isA(type, DvDoubleType::getClassTypeId())) return "double";
    if (isA(type, DvUniqueStringType::getClassTypeId())) return "string";
    if (isA(type, DvDateTimeType::getClassTypeId())) return "date";
    if (isA(type, DvFixedVectorType::getClassTypeId())) {
        DvFixedVectorType* vector = static_cast<DvFixedVectorType*>(type);
        // The element type is named by recursion, and the length can be asked for without a cell
        // because it is fixed. Three doubles separated by commas give "double[3] sep ','".
        std::string text = typeText(vector->getSubType()) + "[" +
                           std::to_string(vector->nElements(nullptr)) + "]";
        if (vector->getInputSeparator())
            text += std::string(" sep '") + vector->getInputSeparator() + "'";
        return text;
    }
    // Types without a short name here fall back to their class name.
    return type->typeName();
}

std::string parserDump(const Parser& parser, const FakeHolder& holder)
{
    std::ostringstream out;
    if (CfInputSpec* input = parser.getInputSpec()) {
        out << "input file=" << (input->getFile() ? input->getFile() : "-") << " dirs=";
        if (!input->getNumFilePathDirs()) out << "-";
        for (int i = 0; i < input->getNumFilePathDirs(); i++)
            out << (i ? ";" : "") << input->getFilePathDir(i);
        out << " separator=";
        // A separator of zero prints as TAB; any other is printed as the character itself.
        if (input->getSeparator()) out << input->getSeparator();
        else out << "TAB";
        out << " backslash=" << input->_backslash << "\n";
    }
    CfVarList* declared = parser.getDeclaredVars();
    for (unsigned i = 0; i < declared->size(); i++) dumpVariable(out, (*declared)[i]);
    CfVarList* keys = parser.getKeyVars();
    // The cast is unchecked: it relies on the parser's key list holding nothing but CfKeyVar
    // objects.
    for (unsigned i = 0; i < keys->size(); i++) dumpKey(out, static_cast<CfKeyVar*>((*keys)[i]));
    if (parser.getExpOp()) out << "computed columns " << parser.getExpOp()->nExps() << "\n";
    // The objects hierarchy is used without a null test, so the parser must have one even if no
    // file was named. The outlines hierarchy may be null.
    CfGeoHierarchy* objects = parser.getGeoHierarchy();
    CfGeoHierarchy* outlines = parser.getGeoOutlinesHierarchy();
    if (objects->getFile() || parser.getGeoLevelVar() || outlines) {
        out << "map objects=" << (objects->getFile() ? objects->getFile() : "-") << " dirs=";
        if (!objects->getNumFilePathDirs()) out << "-";
        for (int i = 0; i < objects->getNumFilePathDirs(); i++)
            out << (i ? ";" : "") << objects->getFilePathDir(i);
        out << " level="
            << (parser.getGeoLevelVar() ? static_cast<const char*>(parser.getGeoLevelVar()->getName()) : "-")
            << " outlines=" << (outlines ? (outlines->getFile() ? outlines->getFile() : "(none)") : "-")
            << "\n";
    }
    // The parser's pointer only decides whether a viewer exists; the text is taken from the
    // holder's fake, because that is where the recorded events are.
    if (parser.getViewer()) dumpViewer(out, holder.viewer.get());
    // The last request the holder recorded is the one in force, as a later monitor option replaces
    // an earlier one.
    if (parser.getMonitor())
        out << "monitor " << holder.monitors.back() << " seconds=" << parser.getMonitorSeconds() << "\n";
    return out.str();
}
