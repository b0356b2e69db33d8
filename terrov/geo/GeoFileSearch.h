// Where a hierarchy or outline file named in a configuration is read from.
#ifndef TERROV_GEO_GEOFILESEARCH_H
#define TERROV_GEO_GEOFILESEARCH_H

#include <string>
#include <vector>

//! The path to open for name: name itself when it starts with '/'; else the
//! first of dirs holding a readable file (not a directory) of that name,
//! then name in the working directory, then in lastDir (the configuration's
//! directory; empty: none); name itself when none holds it.
std::string geoFindFile(const std::string& name, const std::vector<std::string>& dirs,
                        const std::string& lastDir);

#endif
