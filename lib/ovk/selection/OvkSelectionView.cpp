/*
 * Shows a name and a message in two text fields, and can compose both from a data path. The
 * composing setLabels walks the path from its first entry: hierarchy tables give the name, rows of
 * ordinary tables add their keys to it, and rows also give the message. The two-string setLabels
 * then shows the results. A hierarchy entry must come before the hierarchy tables in the path,
 * since the name starts with the hierarchy's own.
 */
#include "lib/ovk/selection/OvkSelectionView.h"

#include <Xm/Label.h>
#include <Xm/TextF.h>

#include "lib/dv/exps/DvMessage.h"
#include "lib/dv/hierarchy/DvHierarchy.h"
#include "lib/dv/hierarchy/DvHierarchyTable.h"
#include "lib/dv/hierarchy/DvSummaryTable.h"
#include "lib/dv/misc/DvPath.h"
#include "lib/dv/tables/DvKeyList.h"
#include "lib/dv/tables/DvTableRowPathEntry.h"
#include "lib/ovk/misc/OvkLabelString.h"
#include "lib/ovk/misc/OvkLook.h"
#include "platform/base/FatalAssert.h"
#include "platform/base/Utf8.h"

namespace {

// Null text becomes empty, as a std::string may not be built from a null pointer.
std::string readable(DvColumn* column, unsigned row)
{
    const char* text = column->type()->stringValue(column->datap(row), DV_STRING_READABLE, nullptr);
    return text ? text : "";
}

// "name value, name value, ..." over the columns that have a text form and
// are not the system's own ('%').
std::string rowColumns(DvTable* table, unsigned row)
{
    std::string out;
    // Empty until a column has been written, so skipped columns leave no stray comma: columns %id,
    // host and load with values 7, a and 3 give "host a, load 3".
    const char* separator = "";
    for (unsigned i = 0; i < table->nColumns(); ++i) {
        DvColumn* column = table->column(i);
        const char* name = column->name();
        if ((name && name[0] == '%') || !column->type()->supportsStringValue()) continue;
        out += separator;
        out += name ? name : "";
        out += " ";
        out += readable(column, row);
        separator = ", ";
    }
    return out;
}

// The row's key values, one blank before each key but the first.
std::string rowKeys(DvTable* table, unsigned row)
{
    std::string out;
    DvKeyList* keys = table->getKeys();
    if (!keys) return out;
    for (unsigned k = 0; k < keys->nCounts(); ++k) {
        DvColumn* column = table->column(keys->count(k));
        if (!column->type()->supportsStringValue()) continue;
        if (k > 0) out += " ";
        out += readable(column, row);
    }
    return out;
}

void setField(Widget field, const std::string& text)
{
    std::string shown = utf8Prefix(text, OvkSelectionView::kMaxText);
    // The field copies the text, so the local string may go at return.
    XmTextFieldSetString(field, const_cast<char*>(shown.c_str()));
}

}  // namespace

OvkSelectionView::OvkSelectionView(const char* name, Widget parent) : OvkSelectionViewUI(name, parent) {}

OvkSelectionView::OvkSelectionView(const char* name) : OvkSelectionViewUI(name) {}

OvkSelectionView::~OvkSelectionView() {}

const char* OvkSelectionView::className() { return "OvkSelectionView"; }

void OvkSelectionView::setLabels(const char* name, const char* message)
{
    setField(_selectionName, name ? name : "");
    // The end of a long name is what tells regions apart.
    XmTextPosition end = XmTextFieldGetLastPosition(_selectionName);
    XmTextFieldSetInsertionPosition(_selectionName, end < 999999 ? end : 999999);
    XmTextFieldShowPosition(_selectionName, end);
    setField(_selectionValue, message ? message : "");
}

void OvkSelectionView::clearLabels()
{
    XmTextFieldSetString(_selectionName, const_cast<char*>(""));
    XmTextFieldSetString(_selectionValue, const_cast<char*>(""));
}

void OvkSelectionView::setStyle(Boolean labelStyle)
{
    // Both calls use the one process-wide record, so switching off gives both fields the same
    // look.
    ovkImpersonateLabels(_selectionName, labelStyle);
    ovkImpersonateLabels(_selectionValue, labelStyle);
}

void OvkSelectionView::setTitle(const char* text)
{
    ovkSetLabelString(_selectionLabel, text);
}

void OvkSelectionView::setLabels(DvPath* path, DvMessage* tableMessage, DvMessage* summaryMessage)
{
    if (!path) {
        clearLabels();
        return;
    }
    // Held until the unref at the end, so the path stays alive while the texts are composed from
    // it.
    path->ref();
    std::string nameText, messageText;
    DvHierarchy* hierarchy = nullptr;
    const unsigned n = path->getLength();
    for (unsigned i = 0; i < n; ++i) {
        DvPathEntry* entry = path->getEntry(i);
        const bool last = i + 1 == n;
        if (entry->isSubClass(DvHierarchy::getClassTypeId())) {
            if (!last) hierarchy = static_cast<DvHierarchy*>(entry);
        } else if (entry->isSubClass(DvHierarchyTable::getClassTypeId())) {
            // Assigned, not appended: the string of a nested table already contains the components
            // of its parents.
            nameText = getHierarchyTableString(hierarchy, static_cast<DvHierarchyTable*>(entry));
        } else if (entry->isSubClass(DvTableRowPathEntry::getClassTypeId()) && i > 0) {
            unsigned row = static_cast<DvTableRowPathEntry*>(entry)->getRow();
            DvPathEntry* previous = path->getEntry(i - 1);
            // A row number has a meaning only within the table just before it, so after another
            // kind of entry the row is ignored.
            if (!previous->isSubClass(DvTable::getClassTypeId())) continue;
            DvTable* table = static_cast<DvTable*>(previous);
            DvMessage* message = tableMessage;
            if (previous->isSubClass(DvSummaryTable::getClassTypeId())) {
                // Summary rows add no keys to the name, and without a summary message they fall
                // back to the table's.
                if (summaryMessage) message = summaryMessage;
            } else {
                nameText += rowKeys(table, row);
            }
            // Each such row replaces the message, so the last one in the path is the one shown.
            messageText = message ? message->getMessage(path) : rowColumns(table, row);
        }
    }
    setLabels(nameText.substr(0, kMaxText).c_str(), messageText.substr(0, kMaxText).c_str());
    path->unref();
}

// Recurses up to the root table, then adds one component per level on the way back. For a
// hierarchy named disks, the root table gives "disks:", and a child table at index 2, where the
// parent's key is sd2, gives "disks:sd2:". The hierarchy's name is used at the root only, but h
// must not be null at any level.
std::string OvkSelectionView::getHierarchyTableString(DvHierarchy* h, DvHierarchyTable* table)
{
    FATAL_ASSERT(h);
    std::string out;
    std::string component;
    if (DvHierarchyTable* parent = table->parent()) {
        unsigned index = table->parentIndex();
        out = getHierarchyTableString(h, parent);
        if (!(index < parent->nChildren())) FATAL_ASSERT_TEXT("index < nChildren()");
        // The key is read from column 1, the second one, so two columns must exist.
        FATAL_ASSERT(parent->nColumns() >= 2);
        DvColumn* keys = parent->column(1);
        // The placeholder keeps the level in the name when the key has no text form.
        component = keys->type()->supportsStringValue() ? readable(keys, index) : "???";
    } else {
        const char* name = h->getName();
        component = name ? name : "";
    }
    out += component + ":";
    return out.substr(0, kMaxText);
}

VkComponent* OvkSelectionView::CreateOvkSelectionView(const char* name, Widget parent)
{
    return new OvkSelectionView(name, parent);
}

const OvkInterfaceEntry* OvkSelectionView::RegisterOvkSelectionViewInterface()
{
    static const OvkInterfaceEntry table[] = {
        {"labelStyle", "setStyle", "Boolean", {}},
        {"title", "setTitle", "String", {}},
        {nullptr, nullptr, nullptr, {}},
    };
    return table;
}
