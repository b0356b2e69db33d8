// The toolkit plug-in, loaded on first use and kept for the process.
#ifndef MOVIE_FORMATS_OMFI_MVOMFPLUGIN_H
#define MOVIE_FORMATS_OMFI_MVOMFPLUGIN_H

#include <string>

#include "movie/formats/omfi/MVomfToolkit.h"

//! The directory the plug-in is looked for in, and its file name.
extern const char* const kOmfPluginDirectory;
extern const char* const kOmfPluginName;

//! The plug-in of the chosen path with all 24 entry points; false when it
//! is absent, not trusted or lacks a name.
bool __mvOMFI_Plugin(void** handle, std::string* path, MVomfEntries* api);

#endif
