// Access methods: named sets of functions through which a storage reaches
// its bytes (named files, descriptors, memory, a counting sink), kept in one
// process-wide table searched from the newest entry down.
#ifndef MOVIE_INTERNAL_MVACCESSMETHOD_H
#define MOVIE_INTERNAL_MVACCESSMETHOD_H

#include <cstdint>
#include <string>

struct MVstorage;

//! 1 when the method serves the name.
typedef int (*MVamMatchFn)(const char* name);
//! Opens with three method-specific words; the handle, or null.
typedef void* (*MVamOpenFn)(uintptr_t a, uintptr_t b, uintptr_t c);
//! Closes and frees the handle; 0 or -1.
typedef int (*MVamCloseFn)(void* handle);
//! Moves the position (whence 0 start, 1 current, 2 end); the new one or -1.
typedef int64_t (*MVamLseekFn)(void* handle, int64_t offset, int whence);
//! Bytes read, or -1.
typedef int (*MVamReadFn)(void* handle, void* buffer, int count);
//! Bytes written, or -1.
typedef int (*MVamWriteFn)(void* handle, const void* buffer, int count);
//! The platform's file-control command (3: status flags); its result or -1.
typedef int (*MVamFcntlFn)(void* handle, int command, uintptr_t argument);
//! Sets the length; 0 or -1.
typedef int (*MVamFtruncateFn)(void* handle, int64_t length);
//! Unused by the library.
typedef void (*MVamMultiFn)(void* handle, uintptr_t, uintptr_t, uintptr_t, uintptr_t);

//! Most methods the table holds.
constexpr int MV_MAX_ACCESS_METHODS = 100;
//! The file-control command that answers the access mode in its low bits.
constexpr int MV_AM_GETFL = 3;
//! The file-control command that answers a new descriptor of the same file.
constexpr int MV_AM_DUPFD = 0;

//! Appends a method (the table and the built-ins are made first). 0 or -1.
int __mvAddAccessMethod(const char* name, MVamMatchFn match, MVamOpenFn open,
                        MVamCloseFn close, MVamLseekFn lseek, MVamReadFn read,
                        MVamWriteFn write, MVamFcntlFn fcntl, MVamFtruncateFn ftruncate,
                        MVamMultiFn multi);
//! Creates the empty table once. 0 or -1.
int __mvInitAMT(void);
//! Makes sure the table holds "local", "FD", "Mem", "Dummy" as entries 0-3.
int __mvS_InitAccessMethods(void);
//! Copies into the storage the newest method whose match answers 1. 0 or -1.
int __mvS_CheckAccessMethod(const char* name, MVstorage* storage);
//! Copies into the storage the newest method of that exact name. 0 or -1.
int __mvS_FindAccessMethodByName(const char* name, MVstorage* storage);
//! Copies the entry's name and functions (all but match) into the storage.
void __mvS_CopyAccessMethod(int index, MVstorage* storage);

//! Number of registered methods, and the name of entry `index`.
int __mvAM_Count(void);
const char* __mvAM_Name(int index);

//! Slot accessors: the functions copied into a storage.
MVamOpenFn __mvS_AMopenfp(const MVstorage* storage);
MVamCloseFn __mvS_AMclosefp(const MVstorage* storage);
MVamLseekFn __mvS_AMlseekfp(const MVstorage* storage);
MVamReadFn __mvS_AMreadfp(const MVstorage* storage);
MVamWriteFn __mvS_AMwritefp(const MVstorage* storage);
MVamFcntlFn __mvS_AMfcntlfp(const MVstorage* storage);
MVamFtruncateFn __mvS_AMftruncatefp(const MVstorage* storage);
MVamMultiFn __mvS_AMmultifp(const MVstorage* storage);

//! Registration of the four built-in methods.
int __mvAddAM_local(void);
int __mvAddAM_FD(void);
int __mvAddAM_Mem(void);
int __mvAddAM_Dummy(void);

//! Failure of a method: writes the detail (when a format is given), sets
//! the library error number and the system error indicator to `code`; -1.
int __mvAM_Fail(int code, const char* format, ...) __attribute__((format(printf, 2, 3)));
//! Failure of a method called with a null handle ("<who>(): file pointer
//! is null", EBADF); -1.
int __mvAM_NullHandle(const char* who);
//! The platform's file-control command `command` on a descriptor, mapped to
//! this system's command of the same meaning; `who` names the caller in the
//! detail text ("local_fcntl") and `refusal` is the detail format of a
//! command that is not accepted (one %d). Result, or -1.
int __mvAM_SystemFcntl(int fd, int command, uintptr_t argument, const char* who,
                       const char* refusal);

//! Reads exactly `count` bytes from a descriptor: the count, or -1 with the
//! system error ("<who>(): read(): ...") or 2060 when the data ran out.
int __mvAM_ReadFully(int fd, void* buffer, int count, const char* who);
//! Writes exactly `count` bytes: the count, or -1 with the system error or
//! 2059 when nothing more could be written.
int __mvAM_WriteFully(int fd, const void* buffer, int count, const char* who);

//! The file-system path of a name the "local" method serves: "file:" and
//! "file://localhost" (any letter case, after leading blanks) are dropped;
//! other names are returned unchanged.
std::string __mvS_LocalPath(const char* name);

#endif
