// Background shell commands and help requests of the components.
#ifndef LIB_OVK_MISC_OVKCOMMAND_H
#define LIB_OVK_MISC_OVKCOMMAND_H

//! Runs command through the shell without waiting for it: '&' is appended
//! unless the command ends in one (so "a && b" runs in the background as a
//! whole, while of "a; b" only b does). Returns the shell's status; an empty
//! command runs nothing and returns 0, a NULL one -1.
int ovkExecuteCommand(const char* command);

//! Hands key to the help module (no book, no extra text).
void ovkPostHelp(const char* key);

#endif
