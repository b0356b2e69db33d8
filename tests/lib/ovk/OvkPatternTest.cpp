// What every component shares: the class texts of the component and UI
// classes, the Create functions and the interface tables.
#include <gtest/gtest.h>

#include <Xm/TextF.h>

#include <functional>
#include <string>
#include <vector>

#include "lib/ovk/filter/OvkFilterPanel.h"
#include "lib/ovk/filter/OvkKeySelectionSearch.h"
#include "lib/ovk/filter/OvkSearchCollection.h"
#include "lib/ovk/filter/OvkVarSearch.h"
#include "lib/ovk/legends/OvkColorLegend.h"
#include "lib/ovk/legends/OvkLabelLegend.h"
#include "lib/ovk/logo/OvkVrlLogo.h"
#include "lib/ovk/selection/OvkLabelText.h"
#include "lib/ovk/selection/OvkSelectionView.h"
#include "lib/ovk/slider/OvkHeightSlider.h"
#include "tests/lib/ovk/OvkTestSupport.h"

using namespace ovktest;

namespace {

// A copy of one interface table row as strings, so that whole tables can be compared by value and
// not by pointer.
struct Entry {
    std::string name, setter, type;
};

// Walks the table up to the row whose resource name is null. A missing method name becomes an
// empty string, which is how the callback rows are expected to appear.
std::vector<Entry> entries(const OvkInterfaceEntry* table)
{
    std::vector<Entry> result;
    for (; table->resourceName; ++table) {
        result.push_back({table->resourceName, table->methodName ? table->methodName : "",
                          table->argType});
        for (const void* word : table->unused) EXPECT_EQ(word, nullptr);
    }
    // The loop stops on the closing row without entering its body, so the unused words of that row
    // are checked here.
    for (const void* word : table->unused) EXPECT_EQ(word, nullptr);
    return result;
}

// The vector comparison in the test finds this operator through the namespace of Entry, so the two
// must stay in the same namespace.
bool operator==(const Entry& a, const Entry& b)
{
    return a.name == b.name && a.setter == b.setter && a.type == b.type;
}

// One line of the test's table: the expected class texts and the static functions that create a
// component and return its interface table.
struct Component {
    const char* className;
    const char* uiClassName;
    VkComponent* (*create)(const char*, Widget);
    const OvkInterfaceEntry* (*interface)();
    std::function<const char*(VkComponent*)> uiClassOf;  // the UI class's own text
};

// The qualified call avoids virtual dispatch. A plain className() on the object would give the
// component's own text and never that of its UI base class. The cast requires the created object
// to derive from UI.
template <typename UI>
std::function<const char*(VkComponent*)> ui()
{
    return [](VkComponent* c) { return dynamic_cast<UI*>(c)->UI::className(); };
}

}  // namespace

TEST(OvkComponentPattern, ClassTextsCreateFunctionsAndInterfaceTables)
{
    Harness h("patternWindow", 600, 400);
    const Component components[] = {
        {"OvkHeightSlider", "OvkHeightSliderUI", &OvkHeightSlider::CreateOvkHeightSlider,
         &OvkHeightSlider::RegisterOvkHeightSliderInterface, ui<OvkHeightSliderUI>()},
        {"OvkSelectionView", "OvkSelectionViewUI", &OvkSelectionView::CreateOvkSelectionView,
         &OvkSelectionView::RegisterOvkSelectionViewInterface, ui<OvkSelectionViewUI>()},
        {"OvkLabelText", "OvkLabelTextUI", &OvkLabelText::CreateOvkLabelText,
         &OvkLabelText::RegisterOvkLabelTextInterface, ui<OvkLabelTextUI>()},
        {"OvkColorLegend", "OvkColorLegendUI", &OvkColorLegend::CreateOvkColorLegend,
         &OvkColorLegend::RegisterOvkColorLegendInterface, ui<OvkColorLegendUI>()},
        {"OvkLabelLegend", "OvkLabelLegendUI", &OvkLabelLegend::CreateOvkLabelLegend,
         &OvkLabelLegend::RegisterOvkLabelLegendInterface, ui<OvkLabelLegendUI>()},
        {"OvkVrlLogo", "OvkVrlLogoUI", &OvkVrlLogo::CreateOvkVrlLogo,
         &OvkVrlLogo::RegisterOvkVrlLogoInterface, ui<OvkVrlLogoUI>()},
        {"OvkFilterPanel", "OvkFilterPanelUI", &OvkFilterPanel::CreateOvkFilterPanel,
         &OvkFilterPanel::RegisterOvkFilterPanelInterface, ui<OvkFilterPanelUI>()},
        {"OvkSearchCollection", "OvkSearchCollectionUI", &OvkSearchCollection::CreateOvkSearchCollection,
         &OvkSearchCollection::RegisterOvkSearchCollectionInterface, ui<OvkSearchCollectionUI>()},
        {"OvkVarSearch", "OvkVarSearchUI", &OvkVarSearch::CreateOvkVarSearch,
         &OvkVarSearch::RegisterOvkVarSearchInterface, ui<OvkVarSearchUI>()},
        {"OvkKeySelectionSearch", "OvkKeySelectionSearchUI",
         &OvkKeySelectionSearch::CreateOvkKeySelectionSearch,
         &OvkKeySelectionSearch::RegisterOvkKeySelectionSearchInterface, ui<OvkKeySelectionSearchUI>()},
    };
    for (const Component& c : components) {
        // Adds the class name to failure messages, since the same checks run for ten components.
        SCOPED_TRACE(c.className);
        VkComponent* made = c.create("made", h.form());
        ASSERT_NE(made, nullptr);
        // The virtual call must give the component's text, while uiClassOf reads the text of the
        // base class from the same object.
        EXPECT_STREQ(made->className(), c.className);
        EXPECT_STREQ(c.uiClassOf(made), c.uiClassName);
        ASSERT_NE(made->baseWidget(), nullptr);
        EXPECT_FALSE(XtIsManaged(made->baseWidget()));  // the owner shows it
        made->show();
        EXPECT_TRUE(made->isShown());
        const std::string name = c.className;
        std::vector<Entry> table = entries(c.interface());
        // Rows are compared in order as well as by content, so reordering a component's interface
        // table fails here. Three classes publish resources.
        if (name == "OvkSelectionView") {
            EXPECT_EQ(table, (std::vector<Entry>{{"labelStyle", "setStyle", "Boolean"},
                                                 {"title", "setTitle", "String"}}));
        } else if (name == "OvkHeightSlider") {
            EXPECT_EQ(table, (std::vector<Entry>{{"multiplier", "setMultiplier", "Float"},
                                                 {"dragCallback", "", "Callback"},
                                                 {"valueChangedCallback", "", "Callback"}}));
        } else if (name == "OvkLabelText") {
            EXPECT_EQ(table, (std::vector<Entry>{{"value", "setValue", "String"},
                                                 {"columns", "setColumns", "Int"}}));
        } else {
            // The other classes still return a table, but one with nothing before its closing row.
            EXPECT_TRUE(table.empty());
        }
        // Each component goes before the next is made under the same form, so two widgets called
        // "made" do not normally exist together.
        delete made;
    }
    // The base classes of the searches and legends name themselves too.
    OvkLabelLegend legend("legend", h.form());
    // The qualified call is needed again, because the legend's own class overrides the text.
    EXPECT_STREQ(legend.OvkLegend::className(), "OvkLegend");
    OvkVarSearch row("row", h.form());
    EXPECT_STREQ(row.OvkSearchExp::className(), "OvkSearchExp");
}

TEST(OvkComponentPattern, CreatedComponentsWork)
{
    Harness h("workingWindow", 300, 200);
    // The create functions return the general component type. The static cast is unchecked and
    // relies on each function making its own class, which the test above confirms by class text.
    auto* slider = static_cast<OvkHeightSlider*>(OvkHeightSlider::CreateOvkHeightSlider("slider", h.form()));
    slider->setMultiplier(4.0f);
    // The multiplier reaches the slider's text field with one decimal, so 4 is shown as "4.0".
    EXPECT_EQ(fieldText(slider->labelText()->baseWidget()), "4.0");
    auto* text = static_cast<OvkLabelText*>(OvkLabelText::CreateOvkLabelText("text", h.form()));
    text->setValue("value");
    EXPECT_EQ(fieldText(text->baseWidget()), "value");
    // The create functions leave ownership with the caller, so both components are deleted here
    // while the harness and its form still exist.
    delete text;
    delete slider;
}
