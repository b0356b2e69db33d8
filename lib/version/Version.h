// The program's version texts: constant, made once, never freed.
#ifndef LIB_VERSION_VERSION_H
#define LIB_VERSION_VERSION_H

//! The version line: family name, product name and release.
const char* getVersionString();
//! The version line with a trademark sign after the family name.
const char* getVersionTMString();
//! The trademark line, an empty line and the legal notice.
const char* getVersionAndCopyright();

#endif
