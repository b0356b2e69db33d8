/*
 * Converts between a list of places and lines of text; the reader keeps the file's order while the
 * writer reverses the list.
 */
#include "kinetrope/dialogs/MediaHistoryFile.h"

std::vector<std::string> readHistoryPlaces(std::FILE* file)
{
    std::vector<std::string> places;
    // Whole lines, however long: a long path is one place, not several.
    std::string line;
    for (int c; (c = std::fgetc(file)) != EOF;) {
        if (c != '\n') {
            line.push_back(char(c));
            continue;
        }
        // An empty line yields an empty place.
        places.push_back(line.c_str());
        line.clear();
    }
    // Nothing is added after a final newline, so it does not produce an extra empty place.
    if (!line.empty()) places.push_back(line.c_str());
    return places;
}

bool writeHistoryPlaces(std::FILE* file, const std::vector<std::string>& places)
{
    for (auto p = places.rbegin(); p != places.rend(); ++p)
        if (std::fprintf(file, "%s\n", p->c_str()) < 0) return false;
    return true;
}
