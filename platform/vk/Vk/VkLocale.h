// The character-type locale of the toolkit. The programs' texts (data
// files, configuration files, file names) are UTF-8, so text widgets and
// window titles need a UTF-8 LC_CTYPE whatever the environment says. Only
// LC_CTYPE is set: numbers are read and printed in the C locale.
#ifndef VK_VKLOCALE_H
#define VK_VKLOCALE_H

#include <X11/Intrinsic.h>

//! Sets LC_CTYPE for the toolkit and answers its name. Tries, in order:
//! language (Xt's xnlLanguage, when not empty) or the environment's locale
//! when it is UTF-8; the same language with ".UTF-8"; "C.UTF-8" and its
//! spellings. A locale the C library or Xlib lacks is skipped; when none
//! is UTF-8, the first that works (else "C") is kept and a warning is
//! written to standard error. Never touches another category.
const char* VkSetTextLocale(const char* language);

//! Whether LC_CTYPE now uses UTF-8.
bool VkTextLocaleIsUtf8();

//! Installs VkSetTextLocale as the toolkit's language procedure of app, so
//! that opening a display sets the locale (Xt's own sets every category).
void VkInstallLanguageProc(XtAppContext app);

#endif
