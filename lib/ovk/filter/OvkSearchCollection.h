// A scrolled list of search rows whose condition is the AND of theirs.
#ifndef LIB_OVK_FILTER_OVKSEARCHCOLLECTION_H
#define LIB_OVK_FILTER_OVKSEARCHCOLLECTION_H

#include "lib/ovk/filter/OvkSearchCollectionUI.h"
#include "lib/ovk/misc/OvkInterfaceEntry.h"

//! Search collection component. It keeps pointers to its rows; the rows
//! belong to whoever made them.
class OvkSearchCollection : public OvkSearchCollectionUI {
public:
    //! The clip window takes the parent's background.
    OvkSearchCollection(const char* name, Widget parent);
    explicit OvkSearchCollection(const char* name);
    //! Frees the array only.
    ~OvkSearchCollection() override;
    const char* className() override;

    //! Appends a row (room for 5 at first, then doubling).
    void addExp(OvkSearchExp* row);
    //! Makes room for exactly n rows when that is more than there are.
    void setNumExps(unsigned n);
    //! ((c1 AND c2) AND c3) ... over the rows that have a condition, or NULL.
    DvExp* getExp() override;
    //! Clears every row.
    void clear() override;
    //! Its own sensitivity and every row's.
    void setSensitive(Boolean sensitive) override;

    unsigned numExps() const { return _nExps; }                  //!< rows held
    OvkSearchExp* exp(unsigned i) const { return _searchExps[i]; }  //!< row i

    static VkComponent* CreateOvkSearchCollection(const char* name, Widget parent);
    static const OvkInterfaceEntry* RegisterOvkSearchCollectionInterface();

private:
    OvkSearchExp** _searchExps;
    unsigned _nExps;
    unsigned _mallocedExps;
};

#endif
