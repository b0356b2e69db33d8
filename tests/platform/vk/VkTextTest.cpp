// Texts outside ASCII: the locale the application chooses (also when the
// environment's is plain C, unset or not installed), text fields that
// keep and draw UTF-8, and window and icon titles in both their legacy and
// their UTF-8 properties.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <Xm/RowColumn.h>
#include <Xm/TextF.h>
#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Vk/VkLocale.h"
#include "Vk/VkMsgApp.h"
#include "Vk/VkSimpleWindow.h"
#include "VkTestSupport.h"

namespace {

const char kIvory[] = "C\xC3\xB4te d'Ivoire";  // "Côte d'Ivoire"
const char kPlain[] = "Cote d'Ivoire";

// Text fields in a shown window, one a text.
struct FieldWindow {
    explicit FieldWindow(std::initializer_list<const char*> texts) : window("fieldWindow")
    {
        Widget box = XmCreateRowColumn(window.mainWindowWidget(), const_cast<char*>("box"), nullptr, 0);
        for (const char* text : texts) {
            Widget field = XtVaCreateManagedWidget("nameField", xmTextFieldWidgetClass, box,
                                                   XmNcolumns, 20, XmNeditable, False,
                                                   XmNcursorPositionVisible, False, nullptr);
            XmTextFieldSetString(field, const_cast<char*>(text));
            fields.push_back(field);
        }
        window.addView(box);
        // Pixels are read back: no other window may come over them.
        realizeOffScreen(window.baseWidget());
        window.show();
    }
    bool shown() const { return isViewable(fields.back()); }
    std::string value(size_t i) const
    {
        char* text = XmTextFieldGetString(fields.at(i));
        std::string out = text ? text : "";
        XtFree(text);
        return out;
    }
    VkSimpleWindow window;
    std::vector<Widget> fields;
};

struct Property {
    std::string type;
    std::string bytes;
};

Property readProperty(Widget shell, const char* name)
{
    Display* display = XtDisplay(shell);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Property out;
    if (XGetWindowProperty(display, XtWindow(shell), XInternAtom(display, name, False), 0, 1 << 16,
                           False, AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
        type != None) {
        char* typeName = XGetAtomName(display, type);
        out.type = typeName;
        XFree(typeName);
        out.bytes.assign(reinterpret_cast<char*>(data), count);
    }
    if (data) XFree(data);
    return out;
}

// The legacy property's text, decoded as a window manager does.
std::string legacyText(Widget shell, const char* name)
{
    XTextProperty property{};
    Display* display = XtDisplay(shell);
    std::string out;
    if (!XGetTextProperty(display, XtWindow(shell), &property, XInternAtom(display, name, False)))
        return out;
    char** list = nullptr;
    int count = 0;
    if (Xutf8TextPropertyToTextList(display, &property, &list, &count) >= Success && count > 0)
        out = list[0];
    if (list) XFreeStringList(list);
    XFree(property.value);
    return out;
}

}  // namespace

TEST(VkText, FieldsKeepAndDrawUtf8)
{
    testApp();
    EXPECT_TRUE(VkTextLocaleIsUtf8()) << std::setlocale(LC_CTYPE, nullptr);
    // Numbers stay in the C locale.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");

    FieldWindow window({kIvory, kPlain});
    ASSERT_TRUE(runUntil([&] { return window.shown(); }));
    Widget accented = window.fields[0], plain = window.fields[1];
    EXPECT_EQ(window.value(0), kIvory);
    EXPECT_EQ(window.value(1), kPlain);
    EXPECT_EQ(XmTextFieldGetLastPosition(accented), XmTextPosition(std::strlen(kPlain)));

    // Both names draw letter for letter (ô as wide as o, in the same
    // columns); the circumflex adds ink above the o.
    std::string accentedInk, plainInk;
    ASSERT_TRUE(runUntil([&] {
        accentedInk = inkColumns(accented, 4);
        plainInk = inkColumns(plain, 4);
        return accentedInk.find('#') != std::string::npos && accentedInk == plainInk;
    })) << accentedInk << "\n"
        << plainInk;
    // Rows above the x-height: capital C, d, the apostrophe and I in both;
    // ô's circumflex only in one.
    Dimension height = 0;
    XtVaGetValues(plain, XmNheight, &height, nullptr);
    const int rows = int(height) / 2 - 4;
    EXPECT_GT(inkInRows(accented, 4, rows, 4), inkInRows(plain, 4, rows, 4));
}

TEST(VkText, TitlesAreUtf8BesideTheirLegacyForm)
{
    testApp();
    struct Case {
        const char* title;
        const char* legacyType;  // Latin-1 where it can be, else compound text
        const char* shown;       // the UTF-8 a window manager shows
    };
    const Case cases[] = {
        {"\xC3\x9Cn\xC3\xAF" "code f\xC3\xAFlm \xC3\xBC.mov", "STRING",
         "\xC3\x9Cn\xC3\xAF" "code f\xC3\xAFlm \xC3\xBC.mov"},
        {"\xE6\x97\xA5\xE6\x9C\xAC \xC3\xBC", "COMPOUND_TEXT", "\xE6\x97\xA5\xE6\x9C\xAC \xC3\xBC"},
        {"plain.mov", "STRING", "plain.mov"},
        // A Latin-1 file name that is not UTF-8 shows as Latin-1.
        {"caf\xE9.mov", "STRING", "caf\xC3\xA9.mov"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        VkSimpleWindow window("titledWindow");
        window.setTitle(c.title);
        window.setIconName(c.title);
        window.show();
        Widget shell = window.baseWidget();
        ASSERT_TRUE(runUntil([&] { return isViewable(shell); }));
        for (const char* name : {"_NET_WM_NAME", "_NET_WM_ICON_NAME"}) {
            const Property utf8 = readProperty(shell, name);
            EXPECT_EQ(utf8.type, "UTF8_STRING") << name;
            EXPECT_EQ(utf8.bytes, c.shown) << name;
        }
        for (const char* name : {"WM_NAME", "WM_ICON_NAME"}) {
            EXPECT_EQ(readProperty(shell, name).type, c.legacyType) << name;
            EXPECT_EQ(legacyText(shell, name), c.shown) << name;
        }
    }
}

TEST(VkText, ATitleChangedOnAShownWindowChangesEveryProperty)
{
    testApp();
    VkSimpleWindow window("retitledWindow");
    window.setTitle("first");
    window.show();
    Widget shell = window.baseWidget();
    ASSERT_TRUE(runUntil([&] { return isViewable(shell); }));
    EXPECT_EQ(readProperty(shell, "_NET_WM_NAME").bytes, "first");
    window.setTitle(kIvory);
    ASSERT_TRUE(runIdle());
    EXPECT_EQ(readProperty(shell, "_NET_WM_NAME").bytes, kIvory);
    const Property legacy = readProperty(shell, "WM_NAME");
    EXPECT_EQ(legacy.type, "STRING");
    EXPECT_EQ(legacy.bytes, "C\xF4te d'Ivoire");
    EXPECT_STREQ(window.getTitle(), kIvory);
}

// The locale a fresh application chooses under an environment; each runs
// in a process of its own, as a program starts.
class VkTextLocale : public testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

    // Clears the locale variables, sets the given ones, makes the
    // application and a field, and exits 0 when LC_CTYPE is UTF-8,
    // LC_NUMERIC is "C" and the field gives back its UTF-8 name.
    [[noreturn]] static void startWith(std::initializer_list<std::pair<const char*, const char*>> env)
    {
        for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG", "LANGUAGE", "LOCPATH"}) unsetenv(name);
        for (const auto& variable : env) setenv(variable.first, variable.second, 1);
        testApp();
        FieldWindow field({kIvory});
        const bool ok = VkTextLocaleIsUtf8() &&
                        std::strcmp(std::setlocale(LC_NUMERIC, nullptr), "C") == 0 &&
                        runUntil([&] { return field.shown(); }) && field.value(0) == kIvory;
        std::fprintf(stderr, "ctype %s codeset %s field \"%s\"\n", std::setlocale(LC_CTYPE, nullptr),
                     nl_langinfo(CODESET), field.value(0).c_str());
        std::fflush(stderr);
        // The application lives for the process: no leak check on the way out.
        _exit(ok ? 0 : 1);
    }
};

TEST_F(VkTextLocale, PlainOrMissingEnvironmentsGetUtf8)
{
    EXPECT_EXIT(startWith({}), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(startWith({{"LC_ALL", "C"}}), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(startWith({{"LANG", "POSIX"}}), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(startWith({{"LANG", "C.UTF-8"}, {"LC_NUMERIC", "C.UTF-8"}}),
                testing::ExitedWithCode(0), "");
}

TEST_F(VkTextLocale, ALocaleTheSystemLacksFallsBack)
{
    // Not installed: a UTF-8 one takes its place.
    EXPECT_EXIT(startWith({{"LC_ALL", "xx_YY.UTF-8"}}), testing::ExitedWithCode(0),
                "");
    EXPECT_EXIT(startWith({{"LANG", "de_DE.ISO-8859-1"}}),
                testing::ExitedWithCode(0), "");
    // No locale files at all (the C library's own C.UTF-8 is left).
    EXPECT_EXIT(startWith({{"LC_ALL", "en_US.UTF-8"}, {"LOCPATH", "/nonexistent"}}),
                testing::ExitedWithCode(0), "");
}
