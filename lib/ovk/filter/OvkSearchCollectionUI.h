// The widgets of a search collection: a scrolled window around the row
// column that holds the rows.
#ifndef LIB_OVK_FILTER_OVKSEARCHCOLLECTIONUI_H
#define LIB_OVK_FILTER_OVKSEARCHCOLLECTIONUI_H

#include "lib/ovk/filter/OvkSearchExp.h"

//! Scrolled window with the row column "ovkSearchCollectionRC".
class OvkSearchCollectionUI : public OvkSearchExp {
public:
    OvkSearchCollectionUI(const char* name, Widget parent);
    explicit OvkSearchCollectionUI(const char* name);
    ~OvkSearchCollectionUI() override;
    const char* className() override;

    //! The parent for the rows.
    Widget rowColumn() const { return _ovkSearchCollectionRC; }

protected:
    void create(Widget parent);

    Widget _ovkSearchCollectionRC;

    static String _defaultOvkSearchCollectionUIResources[];
};

#endif
