// One entry of a saved path: the live entry's class and the strings that
// tell it apart from its siblings (names, key texts).
#ifndef LIB_DV_MISC_DVSAFEPATHENTRY_H
#define LIB_DV_MISC_DVSAFEPATHENTRY_H

#include <cstdint>
#include <cstdio>

#include "lib/dv/misc/DvBase.h"
#include "platform/base/FatalAssert.h"

class DvDataType;
class DvPath;
class DvValue;

//! A saved path entry; owns its strings.
class DvSafePathEntry {
public:
    //! Most strings (plus one) a read entry may hold.
    static constexpr unsigned MAX_STRINGS = 100;

    //! An empty entry: no class, no strings.
    DvSafePathEntry() : _typeId(nullptr), _nStrings(0), _strings(nullptr), _singleString(nullptr) {}
    virtual ~DvSafePathEntry();
    DvSafePathEntry(const DvSafePathEntry&) = delete;
    DvSafePathEntry& operator=(const DvSafePathEntry&) = delete;

    //! Fills the entry from the live entry at index of path.
    void setUpEntry(DvPath* path, unsigned index);
    //! Writes the class text and, when there are strings, the quoted strings.
    void saveToFile(FILE* file) const;
    //! Reads one entry at s into entry; false (entry untouched) on bad text.
    static Boolean restoreFromString(DvSafePathEntry* entry, char*& s);

    //! The last string, or null without strings.
    virtual const char* getFriendlyDescription() const;

    //! The live class's type id (null for an empty entry).
    DvTypeId getSavedTypeId() const { return _typeId; }
    //! Number of strings.
    unsigned nStrings() const { return _nStrings; }
    //! String i.
    const char* string(unsigned i) const
    {
        FATAL_ASSERT(i<_nStrings);
        return _strings[i];
    }

    //! The class text of a saveable type id, or null for any other.
    static const char* classText(DvTypeId typeId);
    //! Reads a saved key text into value as a cell of type; false when the
    //! type takes no text or the text does not parse. On success the caller
    //! gives the cell back with type->freeData.
    static Boolean readKeyText(DvDataType* type, const char* text, DvValue& value);

private:
    void clearStrings();

    DvTypeId _typeId;      //!< the live entry's class
    uint32_t _nStrings;    //!< number of strings
    char** _strings;       //!< &_singleString, a malloc'ed array, or null
    char* _singleString;   //!< the string of a one-string entry
};

#endif
