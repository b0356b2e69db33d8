// The strip above the map that names what the pointer is over or what is
// selected: a title, the object's name and its message. It can also compose
// both texts itself from a data path.
#ifndef LIB_OVK_SELECTION_OVKSELECTIONVIEW_H
#define LIB_OVK_SELECTION_OVKSELECTIONVIEW_H

#include <string>

#include "lib/ovk/misc/OvkInterfaceEntry.h"
#include "lib/ovk/selection/OvkSelectionViewUI.h"

class DvHierarchy;
class DvHierarchyTable;
class DvMessage;
class DvPath;

//! Selection view component.
class OvkSelectionView : public OvkSelectionViewUI {
public:
    OvkSelectionView(const char* name, Widget parent);
    explicit OvkSelectionView(const char* name);
    ~OvkSelectionView() override;
    const char* className() override;

    //! Shows name and message (NULL: empty); the end of a long name stays visible.
    void setLabels(const char* name, const char* message);
    //! Empties both fields.
    void clearLabels();
    //! Makes both fields look like bold labels, or undoes it.
    void setStyle(Boolean labelStyle);
    //! The title's text.
    void setTitle(const char* text);
    //! Composes both texts from path (NULL clears): hierarchy-table names,
    //! row keys, and the table or summary message (or the row's columns).
    void setLabels(DvPath* path, DvMessage* tableMessage, DvMessage* summaryMessage);

    //! "<hierarchy name>:<key>:<key>:..." for a table of hierarchy h.
    static std::string getHierarchyTableString(DvHierarchy* h, DvHierarchyTable* table);

    //! A new selection view under parent.
    static VkComponent* CreateOvkSelectionView(const char* name, Widget parent);
    //! The interface table: "labelStyle" and "title".
    static const OvkInterfaceEntry* RegisterOvkSelectionViewInterface();

    //! Longest composed text, in characters.
    static constexpr size_t kMaxText = 8191;
};

#endif
