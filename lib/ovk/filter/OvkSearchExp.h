// The common base of the search rows: something that turns what the user
// chose into a condition of the data library (true for the rows to keep).
#ifndef LIB_OVK_FILTER_OVKSEARCHEXP_H
#define LIB_OVK_FILTER_OVKSEARCHEXP_H

#include "Vk/VkComponent.h"
#include "lib/ovk/filter/OvkSearchState.h"

class DvExp;

//! Abstract search row.
class OvkSearchExp : public VkComponent {
public:
    explicit OvkSearchExp(const char* name);
    ~OvkSearchExp() override;
    const char* className() override;

    //! The row's condition (a new tree with count 0), or NULL for none.
    virtual DvExp* getExp() = 0;
    //! Forgets what the user chose (nothing here).
    virtual void clear();
    //! The base widget's sensitivity.
    virtual void setSensitive(Boolean sensitive);

    //! exp AND this row's condition, or whichever of the two exists, or NULL.
    DvExp* andExp(DvExp* exp);
    //! The panel's shared settings (not owned).
    void setSearchState(OvkSearchState* state) { _searchState = state; }
    OvkSearchState* searchState() const { return _searchState; }

protected:
    OvkSearchState* _searchState;
};

#endif
