/*
 * Keeps one movie handle together with its file name, scratch flag and selections, and swaps them
 * when another movie is opened or created. setup() blanks the fields and must run before anything
 * that frees or replaces them; init() then makes a scratch movie through createFile(). openFile()
 * and createFile() get the new movie first and only then let go of the old one, so a failure
 * leaves the document unchanged. Both pass the name through takeFilename(), which also removes a
 * scratch file being left behind.
 */
#include "kinetrope/document/Composition.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Vk/VkResource.h"
#include "kinetrope/clipboard/TempFile.h"
#include "movie/api/MVerrors.h"
#include "movie/api/MVmovieFile.h"
#include "movie/api/MVparams.h"
#include "movie/api/MVtime.h"
#include "movie/api/MVtracks.h"
#include "platform/mediaparams/ImageParams.h"
#include "platform/mediaparams/MediaParams.h"

namespace {
// 600 units per second give whole units per image at common rates: 25 at 24 images a second, 24 at
// 25 and 20 at 30.
constexpr int32_t kScratchTimeScale = 600;
constexpr double kCreatedImageRate = 30.0;

bool isUrl(const char* name) { return std::strstr(name, "://") != nullptr; }

// An application resource text, or the fallback without one.
const char* messageText(const char* resource, const char* fallback)
{
    const char* text = VkGetResource(resource, resource);
    return text ? text : fallback;
}
}  // namespace

Composition::Composition()
{
    setup();
    init();
}

Composition::Composition(const char* name, int mode)
{
    setup();
    // A failed open has changed nothing since setup(), so init() starts from blank fields.
    if (openFile(name, mode, nullptr) != 0) init();
}

Composition::~Composition() { destroy(); }

void Composition::setup()
{
    _filename = nullptr;
    _isScratch = false;
    _globalSelection = nullptr;
    _trackSelections = nullptr;
    _trackSelectionCount = 0;
    _movie = 0;
    _imageRate = 0.0;
    _dirty = false;
}

// The scratch file is made exclusively and private before the library
// fills it, so no other user can put anything in its place.
bool Composition::init()
{
    const std::string pattern = createTempFile("sorvane_tmp");
    if (pattern.empty()) return false;
    if (createFile(pattern.c_str()) != 0) {
        unlink(pattern.c_str());
        return false;
    }
    // Set after createFile(), whose takeFilename() call has just marked the file as not scratch.
    _isScratch = true;
    mvSetMovieTimeScale(_movie, kScratchTimeScale);
    return true;
}

// Leaves the fields dangling, so reset() must call setup() straight after it. The selections come
// from new and are deleted, while their array comes from realloc and is freed.
void Composition::destroy()
{
    if (_movie) mvDestroyMovie(_movie);
    if (_isScratch && _filename) unlink(_filename);
    std::free(_filename);
    for (int i = 0; i < _trackSelectionCount; ++i) delete _trackSelections[i];
    std::free(_trackSelections);
    delete _globalSelection;
}

void Composition::reset()
{
    destroy();
    setup();
    init();
}

const char* Composition::getTitle() { return _isScratch ? "Untitled" : _filename; }

const char* Composition::getFilename() { return _filename; }

void Composition::setFilename(const char* name)
{
    std::free(_filename);
    _filename = name ? strdup(name) : nullptr;
}

bool Composition::isScratchFile() { return _isScratch; }

bool Composition::isDirty() { return _dirty; }

void Composition::setDirty(bool dirty) { _dirty = dirty; }

// Lets go of the held file (removing the scratch file) and keeps name.
void Composition::takeFilename(const char* name, bool scratch)
{
    // The unlink needs the old name, so it comes before the free.
    if (_filename && _isScratch) unlink(_filename);
    std::free(_filename);
    _filename = strdup(name);
    _isScratch = scratch;
}

int Composition::openFile(const char* name, int mode, const char** message)
{
    const char* ignored = nullptr;
    if (!message) message = &ignored;
    *message = nullptr;
    if (!name) return -1;
    struct stat info;
    if (stat(name, &info) != 0) {
        *message = messageText("file_does_not_exist", "File does not exist");
        return -1;
    }
    if (S_ISDIR(info.st_mode)) {
        *message = messageText("file_is_directory", "File is a directory");
        return -1;
    }
    if (mode == 2 && isUrl(name)) return -1;  // never opened for writing
    MVid movie = 0;
    if (mvOpenFile(name, mode, &movie) != 0) {
        *message = mvGetErrorStr(mvGetErrno());
        return -1;
    }
    int32_t scale = mvGetMovieTimeScale(movie);
    int64_t start = 0, duration = 0;
    mvGetMovieSelectionTime(movie, &start, &duration, scale);
    // A stored duration of 0 means no selection; otherwise the selection saved in the file is
    // restored in the movie's own scale.
    setGlobalSelection(duration == 0 ? nullptr : new MediaSelection(start, duration, scale));
    // Stays 1.0 for a movie without an image track, such as sound alone.
    _imageRate = 1.0;
    MVid image = 0;
    if (mvFindTrackByMedium(movie, DM_IMAGE, &image) == 0) _imageRate = mvGetImageRate(image);
    takeFilename(name, false);
    MVid old = _movie;
    _movie = movie;
    if (old) mvDestroyMovie(old);
    return 0;
}

int Composition::createFile(const char* name)
{
    if (!name || isUrl(name)) return -1;
    DMparams* params = nullptr;
    if (dmParamsCreate(&params) != DM_SUCCESS) return -1;
    MVid movie = 0;
    DMstatus status = mvSetMovieDefaults(params, MV_FORMAT_QT);
    if (status == DM_SUCCESS) status = mvCreateFile(name, params, nullptr, &movie);
    // The parameters are only needed for the creation, so they are released here whether it worked
    // or not.
    dmParamsDestroy(params);
    if (status != DM_SUCCESS) return -1;
    _imageRate = kCreatedImageRate;
    takeFilename(name, false);
    if (_movie) mvDestroyMovie(_movie);
    _movie = movie;
    mvSetMovieTimeScale(_movie, kScratchTimeScale);
    return 0;
}

int64_t Composition::getCurrentTime()
{
    return mvGetMovieCurrentTime(_movie, mvGetMovieTimeScale(_movie));
}

// The time counts in the movie's own scale: at 600, a value of 1200 is two seconds.
void Composition::setCurrentTime(int64_t time)
{
    mvSetMovieCurrentTime(_movie, time, mvGetMovieTimeScale(_movie));
}
