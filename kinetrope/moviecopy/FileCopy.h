// Copying a file (Save As of an unchanged movie), with the progress dialog
// for large files, and the test of an empty directory.
#ifndef KINETROPE_MOVIECOPY_FILECOPY_H
#define KINETROPE_MOVIECOPY_FILECOPY_H

#include <string>

//! Copies source to destination in 16 KiB blocks; files over 512 KiB show
//! the progress dialog and stop when the user interrupts. The copy takes
//! the destination's place only when complete (FileReplacement): a failure
//! or interrupt leaves no temporary file and an existing destination as it
//! was. Copying a file onto itself copies
//! nothing; a directory is refused (EISDIR). 0, or -1 with errno set.
int copyFile(const char* source, const char* destination);
//! Save As: copyFile of the movie file and of each of its resource side
//! files to those of `destination`, whose older side files the source has
//! none for go. Nothing takes its place before every copy is complete, so a
//! failure leaves the destination and its side files as they were. After a
//! failure while writing into a file in place, `keptCopy` (may be null) gets
//! where a complete copy of the new file is. 0, or -1 with errno set (0 for
//! an interrupt).
int copyMovieFiles(const char* source, const char* destination, std::string* keptCopy);

//! Called after each block with the bytes copied so far (null: none). For
//! tests that act between blocks.
void setCopyFileBlockHook(void (*hook)(long long copied, void* client), void* client);

//! 1 when the directory holds nothing but "." and ".." or cannot be
//! opened, else 0.
int isDirectoryEmpty(const char* path);

#endif
