// A preference item holding a line of text: a label and a text field.
#ifndef VK_VKPREFTEXT_H
#define VK_VKPREFTEXT_H

#include <string>

#include "Vk/VkPrefItem.h"

//! Text preference item; usable before its widgets exist.
class VkPrefText : public VkPrefItem {
public:
    //! columns: the width of the field in characters.
    explicit VkPrefText(const char* name, int columns = 10);
    const char* className() override;

    //! A copy of the text shown (the caller releases it with XtFree).
    char* getValue();
    //! Sets the item's value and shows it.
    void setValue(const char* text);
    Boolean changed() override;
    void accept() override;
    void revert() override;
    //! The text field (null before build).
    Widget textWidget() const { return _text; }

protected:
    Widget createItem(Widget parent) override;
    void widgetDestroyed() override;

private:
    std::string shownText() const;

    int _columns;
    std::string _value;
    Widget _text;
};

#endif
