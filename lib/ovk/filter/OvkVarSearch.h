// A condition on one column: an operator, a value (typed, or chosen among
// the key values of a key-index column) and an optional And/Or
// continuation on the same column, which follows on the same line.
#ifndef LIB_OVK_FILTER_OVKVARSEARCH_H
#define LIB_OVK_FILTER_OVKVARSEARCH_H

#include <string>
#include <vector>

#include "lib/ovk/filter/OvkVarSearchUI.h"
#include "lib/ovk/misc/OvkInterfaceEntry.h"

class DvDataType;

//! Condition row component.
class OvkVarSearch : public OvkVarSearchUI {
public:
    //! How the continuation joins: none, AND or OR.
    enum andOrType { NONE = 0, AND = 1, OR = 2 };
    //! Operator codes of the operator menu.
    enum { EQ = 0, NE = 1, GT = 2, LT = 3, GE = 4, LE = 5, CONTAINS = 6, MATCHES = 7, IS_NULL = 8 };

    OvkVarSearch(const char* name, Widget parent);
    explicit OvkVarSearch(const char* name);
    //! Releases the column expression and deletes the continuation.
    ~OvkVarSearch() override;
    const char* className() override;

    //! Number types (key indices included) and string types.
    static Boolean supportsType(DvDataType* type);
    //! The row is about the column name of type (labelled name).
    void setInfo(const char* name, DvDataType* type);
    //! The row is about exp's value (held), labelled label; once per row.
    void setInfo(DvExp* exp, const char* label);

    //! The condition, joined with the continuation's; NULL for none, and
    //! for a line with a pattern that does not compile (the user is told).
    DvExp* getExp() override;
    //! Empties the value, puts the menus back and hides the continuation.
    void clear() override;
    //! Hides the label (for continuation rows).
    void setSubSearch();

    void setAnd(Widget w, XtPointer callData) override;
    void setCompareEq(Widget w, XtPointer callData) override;
    void setCompareGe(Widget w, XtPointer callData) override;
    void setCompareGt(Widget w, XtPointer callData) override;
    void setCompareLe(Widget w, XtPointer callData) override;
    void setCompareLt(Widget w, XtPointer callData) override;
    void setCompareNe(Widget w, XtPointer callData) override;
    void setContains(Widget w, XtPointer callData) override;
    void setEquals(Widget w, XtPointer callData) override;
    void setIsNull(Widget w, XtPointer callData) override;
    void setMatches(Widget w, XtPointer callData) override;
    void setNoAndOr(Widget w, XtPointer callData) override;
    void setOr(Widget w, XtPointer callData) override;

    //! Makes (the first time) and shows the continuation.
    void showSubSearch();
    //! Hides and clears the continuation (and its own) and resets the And/Or menu.
    void hideSubSearch();
    //! From the continuation on, offers only type (AND or OR) and resets
    //! rows that chose the other.
    void limitAndOrType(andOrType type);

    //! The anchored regular expression a Matches text stands for:
    //! '*' any run, '?' any character, '.' itself, '\' escapes the next one.
    static std::string translatePattern(const char* text);

    int getOperator() const { return _operator; }           //!< the operator code
    andOrType getAndOrType() const { return _andOrType; }   //!< the continuation's join
    OvkVarSearch* subSearch() const { return _subSearch; }  //!< the continuation, or NULL
    //! The value menu's items for key values, in key-table order.
    const std::vector<Widget>& indexItems() const { return _indexItems; }

    static VkComponent* CreateOvkVarSearch(const char* name, Widget parent);
    static const OvkInterfaceEntry* RegisterOvkVarSearchInterface();

private:
    void setOperator(int code);
    bool isKeyIndexColumn() const;
    DvExp* comparison(DvExp* left, DvExp* right) const;
    DvExp* numberCondition(const char* text);
    //! Clears *usable when text cannot make a condition.
    DvExp* stringCondition(const char* text, bool* usable);
    //! The condition of this row and its continuations; clears *usable
    //! when one of them cannot be used.
    DvExp* lineExp(bool* usable);
    void warnBadNumber(const char* value, const char* rest);
    void warnBadPattern(const char* text, const std::string& reason);
    void setAndOr(andOrType type);

    int _operator;
    andOrType _andOrType;
    OvkVarSearch* _subSearch;
    DvExp* _leftExp;
    std::string _label;  //!< the column's label, also in continuations
    std::vector<Widget> _indexItems;
};

#endif
