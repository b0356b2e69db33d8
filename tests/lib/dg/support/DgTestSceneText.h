// Scene-text round trips: a node written by the toolkit's writing action,
// read back, and its fields compared as the toolkit prints them (fields
// holding tables, rows, glyphs or hierarchies print nothing).
#ifndef DG_TEST_SCENE_TEXT_H
#define DG_TEST_SCENE_TEXT_H

#include <string>

class SoNode;
class SoSeparator;

//! node as scene text.
std::string dgTestWriteScene(SoNode* node);
//! The scene read from text (count 0), or null when it does not read.
SoSeparator* dgTestReadScene(const std::string& text);
//! "" when every field of a prints as the same-named field of b; else the
//! first difference.
std::string dgTestFieldDifference(SoNode* a, SoNode* b);

#endif
