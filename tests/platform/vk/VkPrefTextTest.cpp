// The text preference item: its value before and after its widgets exist,
// what the user types (changed until accepted or reverted), and the copy
// getValue hands out.
#include <gtest/gtest.h>

#include <Xm/Form.h>
#include <Xm/TextF.h>

#include "Vk/VkPrefText.h"
#include "Vk/VkSimpleWindow.h"
#include "VkTestSupport.h"

namespace {

std::string valueOf(VkPrefText& item)
{
    char* v = item.getValue();
    std::string s = v;
    XtFree(v);
    return s;
}

TEST(VkPrefTextTest, ValueTypingAcceptAndRevert)
{
    testApp();
    VkPrefText item("startTime", 8);
    item.setValue("1.5");
    EXPECT_EQ(valueOf(item), "1.5");
    EXPECT_FALSE(item.changed());
    item.setLabel("Start:");

    VkSimpleWindow window("prefWindow");
    Widget form = XmCreateForm(window.mainWindowWidget(), const_cast<char*>("prefs"), nullptr, 0);
    window.addView(form);
    item.build(form);
    item.build(form);  // once only
    ASSERT_NE(item.textWidget(), nullptr);
    window.show();
    ASSERT_TRUE(runUntil([&] { return isViewable(item.textWidget()); }));
    char* shown = XmTextFieldGetString(item.textWidget());
    EXPECT_STREQ(shown, "1.5");
    XtFree(shown);
    EXPECT_EQ(compoundText(XtNameToWidget(item.baseWidget(), "label"), XmNlabelString), "Start:");

    XmTextFieldSetString(item.textWidget(), const_cast<char*>("2.25"));
    EXPECT_TRUE(item.changed());
    EXPECT_EQ(valueOf(item), "2.25");
    item.revert();
    EXPECT_EQ(valueOf(item), "1.5");
    XmTextFieldSetString(item.textWidget(), const_cast<char*>("3"));
    item.accept();
    EXPECT_FALSE(item.changed());
    item.revert();
    EXPECT_EQ(valueOf(item), "3");
}

}  // namespace
