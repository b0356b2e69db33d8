/*
 * Holds one path entry as a type id and owned strings, and converts it to and from text.
 * setUpEntry takes the strings from a live entry, saveToFile quotes them through DvStringSaver,
 * and restoreFromString parses that form, changing the target only once the whole entry has been
 * read. A lone string lives in _singleString with _strings pointing at it, while several use a
 * malloc'ed array, so reading code can go through _strings in both cases. readKeyText separately
 * turns a saved text into a typed cell.
 */
#include "lib/dv/misc/DvSafePathEntry.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "lib/dv/hierarchy/DvHierarchy.h"
#include "lib/dv/hierarchy/DvSummaryTable.h"
#include "lib/dv/misc/DvError.h"
#include "lib/dv/misc/DvPath.h"
#include "lib/dv/misc/DvStringSaver.h"
#include "lib/dv/misc/DvValue.h"
#include "lib/dv/tables/DvTableRowPathEntry.h"
#include "lib/dv/types/DvDataType.h"

namespace {

// The order in which a shortened class word is matched.
DvTypeId savedClass(unsigned i)
{
    // The null after the last class ends the matching loop in restoreFromString. A class listed
    // here needs a branch in classText as well, because that loop hands the text straight to
    // strlen.
    switch (i) {
    case 0: return DvHierarchy::getClassTypeId();
    case 1: return DvTable::getClassTypeId();
    case 2: return DvHierarchyTable::getClassTypeId();
    case 3: return DvSummaryTable::getClassTypeId();
    case 4: return DvTableRowPathEntry::getClassTypeId();
    default: return nullptr;
    }
}

bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
void skipSpace(char*& s)
{
    while (isSpace(*s)) s++;
}

}  // namespace

DvSafePathEntry::~DvSafePathEntry()
{
    clearStrings();
}

void DvSafePathEntry::clearStrings()
{
    // The array pointer and the count are set or clear together; an entry without strings has a
    // null _strings.
    FATAL_ASSERT(!(_strings && !_nStrings));
    FATAL_ASSERT(!(_nStrings && !_strings));
    for (unsigned i = 0; i < _nStrings; i++) {
        FATAL_ASSERT(_strings[i]);
        std::free(_strings[i]);
    }
    // For a one-string entry _strings points into this object, and the string itself was freed in
    // the loop, so only a separate array is freed here.
    if (_strings != &_singleString) std::free(_strings);
    _strings = nullptr;
    _singleString = nullptr;
    _nStrings = 0;
}

const char* DvSafePathEntry::classText(DvTypeId typeId)
{
    if (typeId == DvHierarchy::getClassTypeId()) return DvHierarchy::classTypeName();
    if (typeId == DvTable::getClassTypeId()) return DvTable::classTypeName();
    if (typeId == DvHierarchyTable::getClassTypeId()) return DvHierarchyTable::classTypeName();
    if (typeId == DvSummaryTable::getClassTypeId()) return DvSummaryTable::classTypeName();
    if (typeId == DvTableRowPathEntry::getClassTypeId()) return DvTableRowPathEntry::classTypeName();
    return nullptr;
}

void DvSafePathEntry::setUpEntry(DvPath* path, unsigned index)
{
    DvPathEntry* pe = path->getEntry(index);
    FATAL_ASSERT(pe);
    FATAL_ASSERT(pe->isSubClass(DvPathEntry::getClassTypeId()));
    clearStrings();
    _typeId = pe->getTypeId();
    char* single = nullptr;
    char** strings = nullptr;
    unsigned n = 0;
    // The live entry gives back either single, or strings with a nonzero n, or neither. This entry
    // owns the result from here on and later passes it to free, so it has to be malloc'ed memory.
    pe->getStringDescription(path, index, single, strings, n);
    FATAL_ASSERT(!(strings && single));
    FATAL_ASSERT(!(n && !strings));
    FATAL_ASSERT(!(strings && !n));
    if (single) {
        _singleString = single;
        _strings = &_singleString;
        _nStrings = 1;
    } else {
        _strings = strings;
        _nStrings = n;
    }
}

void DvSafePathEntry::saveToFile(FILE* file) const
{
    const char* text = classText(_typeId);
    // An entry whose type id has no class text, such as one never filled, cannot be written.
    if (text == nullptr) FATAL_ASSERT_TEXT("FALSE");
    std::fputs(text, file);
    if (_nStrings == 0) return;
    std::fputc('(', file);
    for (unsigned i = 0; i < _nStrings; i++) {
        // The quoted text sits in a shared buffer, so it is written out before the next saveString
        // call overwrites it.
        std::fputs(DvStringSaver::saveString(_strings[i]), file);
        std::fputs(i + 1 < _nStrings ? ", " : ")", file);
    }
}

Boolean DvSafePathEntry::restoreFromString(DvSafePathEntry* entry, char*& s)
{
    FATAL_ASSERT(entry);
    if (!isLetter(*s)) return false;
    size_t wordLen = 0;
    while (isLetter(s[wordLen])) wordLen++;
    DvTypeId typeId = nullptr;
    for (unsigned i = 0; typeId == nullptr && savedClass(i) != nullptr; i++) {
        const char* text = classText(savedClass(i));
        // A word matches when it begins a class text, and the first match wins. A class text that
        // is itself the start of another must therefore come earlier in savedClass, or its full
        // word would select the longer one.
        if (std::strlen(text) >= wordLen && std::strncmp(text, s, wordLen) == 0) typeId = savedClass(i);
    }
    if (typeId == nullptr) return false;
    s += wordLen;
    skipSpace(s);

    char* strings[MAX_STRINGS];
    unsigned nStrings = 0;
    if (*s == '(') {
        s++;
        skipSpace(s);
        bool ok = true;
        while (ok && *s == '"') {
            const char* str = DvStringSaver::restoreString(s);
            // With 99 strings already stored, 99 + 1 reaches MAX_STRINGS and the next one fails
            // the entry, so at most 99 are accepted.
            if (str == nullptr || nStrings + 1 >= MAX_STRINGS) {
                ok = false;
                break;
            }
            // restoreString reuses its buffer on the next call, so the string has to be copied
            // now.
            strings[nStrings] = strdup(str);
            FATAL_ASSERT(strings[nStrings] != nullptr);
            nStrings++;
            skipSpace(s);
            if (*s == ',') {
                s++;
                skipSpace(s);
            }
        }
        // A bad string or a missing closing parenthesis ends here: the copies so far exist only in
        // the local array and are freed, leaving entry as it was. An empty "()" is accepted as no
        // strings.
        if (ok && *s == ')') {
            s++;
        } else {
            for (unsigned i = 0; i < nStrings; i++) std::free(strings[i]);
            return false;
        }
    }

    // Parsing has succeeded, so the old strings can go and the entry takes over the new copies.
    entry->clearStrings();
    entry->_typeId = typeId;
    if (nStrings == 1) {
        entry->_singleString = strings[0];
        entry->_strings = &entry->_singleString;
    } else if (nStrings > 1) {
        entry->_strings = static_cast<char**>(std::malloc(nStrings * sizeof(char*)));
        FATAL_ASSERT(entry->_strings != nullptr);
        std::memcpy(entry->_strings, strings, nStrings * sizeof(char*));
    }
    entry->_nStrings = nStrings;
    return true;
}

const char* DvSafePathEntry::getFriendlyDescription() const
{
    return _nStrings ? _strings[_nStrings - 1] : nullptr;
}

Boolean DvSafePathEntry::readKeyText(DvDataType* type, const char* text, DvValue& value)
{
    // Saved texts come from files: a type without a text form just fails.
    if (type == nullptr || !type->supportsSetFromString()) return false;
    value.setSize(type->size());
    // Zeroed before parsing so that freeData on the failure path finds a defined cell.
    type->zeroValue(value.value());
    if (type->setFromString(value.value(), text, 0) != DVE_NO_ERROR) {
        // Anything a failed parse left in the cell is released here, so the caller frees it only
        // after true.
        type->freeData(value.value());
        return false;
    }
    return true;
}
