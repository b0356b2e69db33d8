// The media dialog's history file: plain text, one place per line, each
// line ended by a newline.
#ifndef KINETROPE_DIALOGS_MEDIAHISTORYFILE_H
#define KINETROPE_DIALOGS_MEDIAHISTORYFILE_H

#include <cstdio>
#include <string>
#include <vector>

//! The places of a history file in file order: each whole line without its
//! newline (a last line without one included). A place ends at a zero byte.
std::vector<std::string> readHistoryPlaces(std::FILE* file);

//! Writes `places` last first, so that adding them in file order rebuilds
//! the list in its order. False when a write fails.
bool writeHistoryPlaces(std::FILE* file, const std::vector<std::string>& places);

#endif
