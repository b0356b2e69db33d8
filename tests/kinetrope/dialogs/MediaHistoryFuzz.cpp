// Fuzz target of the media dialog's history file: any bytes read as places
// hold no newline, and writing them and reading that back gives the same
// places last first.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "kinetrope/dialogs/MediaHistoryFile.h"

namespace {

std::vector<std::string> readBytes(const void* data, size_t size)
{
    std::FILE* f = std::tmpfile();
    if (!f) __builtin_trap();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) __builtin_trap();
    std::rewind(f);
    std::vector<std::string> places = readHistoryPlaces(f);
    std::fclose(f);
    return places;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> places = readBytes(data, size);
    for (const std::string& p : places)
        if (p.find('\n') != std::string::npos || p.find('\0') != std::string::npos)
            __builtin_trap();
    std::FILE* f = std::tmpfile();
    if (!f || !writeHistoryPlaces(f, places)) __builtin_trap();
    std::string text(size_t(std::ftell(f)), '\0');
    std::rewind(f);
    if (std::fread(&text[0], 1, text.size(), f) != text.size()) __builtin_trap();
    std::fclose(f);
    if (readBytes(text.data(), text.size()) !=
        std::vector<std::string>(places.rbegin(), places.rend()))
        __builtin_trap();
    return 0;
}
