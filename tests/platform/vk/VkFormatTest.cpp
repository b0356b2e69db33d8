// Resource texts are templates, never printf formats.
#include <gtest/gtest.h>

#include "Vk/VkFormat.h"

TEST(VkFormatText, ReplacesEachPercentSInOrderAndKeepsEverythingElse)
{
    struct Case {
        const char* templ;
        std::initializer_list<const char*> values;
        const char* expected;
    } cases[] = {
        {"Unable to open \"%s\".\n\n%s", {"a.mv", "no such file"}, "Unable to open \"a.mv\".\n\nno such file"},
        {"%s: %s", {"Height", "Sales"}, "Height: Sales"},
        {"100%% of %s", {"x"}, "100% of x"},
        {"%d %n %x %s", {"v"}, "%d %n %x v"},  // no other conversion is ever done
        {"%s and %s", {"only"}, "only and "},
        {"trailing %", {}, "trailing %"},
        {"%s", {"%s%n"}, "%s%n"},  // values are not templates
    };
    for (const Case& c : cases) EXPECT_EQ(VkFormatText(c.templ, c.values), c.expected) << c.templ;
    EXPECT_EQ(VkFormatText(nullptr, {"x"}), "");
}
