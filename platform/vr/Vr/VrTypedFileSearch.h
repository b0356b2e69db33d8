// The enhanced box's file search: a filter pattern that names a desktop
// file type ("MovieFile") lists the files of that type or its subtypes
// (directories stay in the directory list); any other pattern searches as
// Motif does.
#ifndef VR_VRTYPEDFILESEARCH_H
#define VR_VRTYPEDFILESEARCH_H

#include <X11/Intrinsic.h>

//! Installs the typed search on a file-selection box.
void VrInstallTypedFileSearch(Widget fsb);

#endif
