// A one-word handle of a text interned in the program-wide quark table.
#ifndef LIB_DV_MISC_DVNAME_H
#define LIB_DV_MISC_DVNAME_H

class DvQuarkTable;

//! Interned name: equal texts give equal pointers; null text, null name.
class DvName {
public:
    DvName() : _string(nullptr) {}
    //! Interns text in the program-wide table (null stays null).
    DvName(const char* text) : _string(text ? getUniqueString(text) : nullptr) {}

    //! The interned text (null for the null name).
    operator const char*() const { return _string; }
    //! The interned text (null for the null name).
    const char* getString() const { return _string; }
    bool operator==(const DvName& o) const { return _string == o._string; }
    bool operator!=(const DvName& o) const { return _string != o._string; }
    //! True for the null name.
    bool isNull() const { return _string == nullptr; }

    //! The program-wide table's copy of text (text must not be null).
    static const char* getUniqueString(const char* text);
    //! The program-wide quark table.
    static DvQuarkTable& table();

private:
    const char* _string;  //!< interned text or null
};

#endif
