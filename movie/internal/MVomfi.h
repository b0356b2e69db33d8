// The storage's side of the OMF Interchange toolkit binding: trying a file as
// OMF Interchange, and frame reads and writes of OMF storages.
#ifndef MOVIE_INTERNAL_MVOMFI_H
#define MOVIE_INTERNAL_MVOMFI_H

#include <cstdint>

struct MVstorage;
struct MVmovie;
struct MVomfToolkit;

//! Binds the toolkit and opens (mode 0) or creates (mode 2) `name` as OMF
//! Interchange; 0 and the binding, or -1 and null (no error set).
int __mvOMFI_Verify_Create(MVomfToolkit** toolkit, int mode, const char* name);
//! Ends the session and frees the binding.
void __mvOMFI_Release(void* binding);
//! Reads the frame at `position` of an OMF storage (a read track's
//! directory offset: media number and sample) into the `size`-byte buffer.
//! 0 or -1.
int __mvOMFI_ReadFrame(MVstorage* storage, int32_t position, int size, void* buffer);
//! Writes the buffer as frame `frame` of an OMF storage. 0 or -1.
int __mvOMFI_WriteFrame(MVstorage* storage, int32_t frame, const void* buffer, int count);
//! 1 when the storage works through the toolkit and it accepts the file.
int __mvOMFI_isOMFIFile(MVstorage* storage);
//! Reads the OMF file bound to `storage` into a new read-only movie. 0 or
//! -1 (2047 with the toolkit's text, 2048).
int __mvReadOMFI(MVstorage* storage, MVmovie** movie);
//! The plug-in module to load (null: the installed place); each path is
//! loaded at most once per process.
void __mvOMFI_SetPluginPath(const char* path);
//! Describes a new image track to the toolkit: compression, width, height,
//! colour size, rate, spatial and temporal quality, bitrate, key-frame
//! distance, packing, interlacing, orientation. 0 or -1.
int __mvOMFI_CreateTrack(MVstorage* storage, const char* compression, int width, int height,
                         int colourSize, float rate, float spatialQuality,
                         float temporalQuality, int bitrate, int keyDistance, int packing,
                         int interlacing, int orientation);

#endif
