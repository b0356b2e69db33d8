/*
 * Finds a UTF-8 locale for LC_CTYPE that both the C library and Xlib accept. VkSetTextLocale tries
 * the requested locale, then a list of candidates, each through trySet, which changes the
 * process-wide locale as it goes. languageProc hooks this into Xt, so it runs while a display is
 * being opened.
 */
#include "Vk/VkLocale.h"

#include <X11/Xlib.h>
#include <langinfo.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool isUtf8Codeset()
{
    const char* codeset = nl_langinfo(CODESET);
    return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// Sets LC_CTYPE to name when both the C library and Xlib know it.
bool trySet(const char* name)
{
    // A name the C library rejects leaves the locale as it was; one that only Xlib rejects ends in
    // "C", not in the previous locale.
    if (!std::setlocale(LC_CTYPE, name)) return false;
    if (XSupportsLocale()) return true;
    std::setlocale(LC_CTYPE, "C");
    return false;
}

// The locale name the environment gives LC_CTYPE, as setlocale reads it.
std::string environmentName()
{
    // The first variable that is set and not empty wins, so LC_ALL overrides LANG.
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return value;
    }
    return "";
}

// "de_DE.ISO-8859-1@euro" -> "de_DE.UTF-8"; nothing for C and POSIX.
std::string utf8Variant(const std::string& name)
{
    // Without a '.' or '@' the whole name is kept: "de_DE" gives "de_DE.UTF-8".
    const std::string language = name.substr(0, name.find_first_of(".@"));
    if (language.empty() || language == "C" || language == "POSIX") return "";
    return language + ".UTF-8";
}

}  // namespace

const char* VkSetTextLocale(const char* language)
{
    // The real name is needed for the UTF-8 variant and the warning, even when setlocale is handed
    // "".
    const std::string asked = language && *language ? language : environmentName();
    // "" lets setlocale read the environment itself.
    const char* first = language && *language ? language : "";
    const bool firstWorks = trySet(first);
    // setlocale with a null name only queries. The string belongs to the C library and a later
    // setlocale may overwrite it.
    if (firstWorks && isUtf8Codeset()) return std::setlocale(LC_CTYPE, nullptr);

    std::vector<std::string> candidates;
    const std::string variant = utf8Variant(asked);
    if (!variant.empty()) candidates.push_back(variant);
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) candidates.push_back(name);
    for (const std::string& name : candidates) {
        // The codeset is checked again here, since a locale's name does not prove its encoding.
        if (trySet(name.c_str()) && isUtf8Codeset()) return std::setlocale(LC_CTYPE, nullptr);
    }

    // The candidates may have changed LC_CTYPE, so the first choice has to be set again, with "C"
    // as the last resort.
    if (!firstWorks || !trySet(first)) trySet("C");
    std::fprintf(stderr,
                 "Warning: no UTF-8 locale is installed (asked for \"%s\"); "
                 "names outside ASCII may not show as they should\n",
                 asked.c_str());
    return std::setlocale(LC_CTYPE, nullptr);
}

bool VkTextLocaleIsUtf8() { return isUtf8Codeset(); }

namespace {

String languageProc(Display*, String language, XtPointer)
{
    // The locale comes first, because the modifiers set next apply to the current locale.
    const char* name = VkSetTextLocale(language);
    // Input methods read their modifiers from XMODIFIERS.
    if (!XSetLocaleModifiers("")) std::fprintf(stderr, "Warning: X locale modifiers cannot be set\n");
    return const_cast<String>(name);
}

}  // namespace

// Has to be called before the display is opened, as that is when Xt runs the procedure.
void VkInstallLanguageProc(XtAppContext app) { XtSetLanguageProc(app, languageProc, nullptr); }
