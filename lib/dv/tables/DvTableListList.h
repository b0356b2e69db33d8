// A growable array of referenced table lists.
#ifndef LIB_DV_TABLES_DVTABLELISTLIST_H
#define LIB_DV_TABLES_DVTABLELISTLIST_H

#include "lib/dv/tables/DvTableList.h"

//! List of table lists.
class DvTableListList : public DvBase {
    DV_BASE_HEADER(DvTableListList)

public:
    //! Room for initialSize (one step when 0); step 10 when 0.
    DvTableListList(unsigned initialSize = 0, char zeroFill = 0, unsigned step = 0)
        : _tableLists(initialSize, zeroFill, step) {}
    ~DvTableListList() override;

    //! Appends list (may be null); returns its index.
    unsigned addTableList(DvTableList* list) { return _tableLists.add(list); }
    //! Stores list at index, growing as needed.
    void setTableList(DvTableList* list, unsigned index)
    {
        _tableLists.set(list, index, "!_zeroFill || !_tableLists[index]");
    }
    //! Releases the occupant at index and stores list (zero fill only).
    void replaceTableList(DvTableList* list, unsigned index);
    //! Number of slots in use.
    unsigned getLength() const { return _tableLists.count(); }
    //! List at index; null beyond the count.
    DvTableList* getTableList(unsigned index) const { return _tableLists.get(index); }

private:
    DvRefSlots<DvTableList> _tableLists;  //!< the slots
};

#endif
