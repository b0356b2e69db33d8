// UTF-8 texts as the toolkit gets them: repaired where they are not UTF-8,
// and cut only between characters.
#ifndef PLATFORM_BASE_UTF8_H
#define PLATFORM_BASE_UTF8_H

#include <cstddef>
#include <string>

//! The text with every byte that does not belong to a well-formed UTF-8
//! sequence read as Latin-1 (so a Latin-1 file name still shows).
std::string utf8Repaired(const std::string& text);
//! The longest start of text of at most maxBytes bytes that does not end
//! inside a character.
std::string utf8Prefix(const std::string& text, size_t maxBytes);
//! The number of characters of text (a byte that is not UTF-8 counts as one).
size_t utf8Length(const std::string& text);
//! Removes the last character of text (nothing when it is empty).
void utf8PopBack(std::string& text);

#endif
