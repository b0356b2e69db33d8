// Save As: a copy of the stored movie file and its resource side files.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "Vk/VkApp.h"
#include "Vk/VkErrorDialog.h"
#include "Vk/VkWarningDialog.h"
#include "kinetrope/document/Composition.h"
#include "kinetrope/moviecopy/ErrorPost.h"
#include "kinetrope/moviecopy/FileCopy.h"
#include "kinetrope/window/Play.h"

namespace {

bool exists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool isDirectory(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void postSaveError(const char* name, const std::string& why)
{
    const char* details[] = {name, why.c_str()};
    postErrorWithExtraText(getTheErrorDialog(), "cant_save_fileMsg",
                           "Unable to save the movie as \"%s\".\n\n%s", 2, details);
}

// The side file `from` of the saved movie goes to `to`; without one, a side
// file left at `to` by an older movie of the target's name goes, so the copy
// does not open with that movie's structure.
void copySideFile(const std::string& from, const std::string& to)
{
    if (exists(from))
        copyFile(from.c_str(), to.c_str());
    else
        ::unlink(to.c_str());
}

void split(const std::string& path, std::string* dir, std::string* base)
{
    size_t slash = path.rfind('/');
    *dir = slash == std::string::npos ? "." : path.substr(0, slash);
    *base = slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int Play::saveas(const char* name)
{
    const char* source = _composition->getFilename();
    if (!name || !source) return -1;
    if (std::strstr(source, "://")) {
        getTheErrorDialog()->setTitle("cant_save_httpTitle");
        getTheErrorDialog()->postAndWait("cant_save_httpMsg", True, False);
        getTheErrorDialog()->setTitle(nullptr);
        return -1;
    }
    // A folder cannot be replaced by a movie: refused before asking.
    if (isDirectory(name)) {
        postSaveError(name, std::strerror(EISDIR));
        return -1;
    }
    if (exists(name)) {
        VkWarningDialog* warning = getTheWarningDialog();
        warning->setTitle("overwriteFileTitle");
        warning->setButtonLabels("overwriteFileOK", "overwriteFileCancel");
        int answer = warning->postAndWait("overwriteFileMsg", True, True);
        warning->setButtonLabels(nullptr, nullptr);
        warning->setTitle(nullptr);
        if (answer != VkDialogManager::OK) return -1;
    }
    theApplication->busy();
    int rc = actualSave(name);
    theApplication->notBusy();
    return rc;
}

int Play::actualSave(const char* name)
{
    std::string source = _composition->getFilename();
    errno = 0;
    if (copyFile(source.c_str(), name) != 0) {
        // Told, so the user does not believe the movie saved.
        postSaveError(name, errno ? std::strerror(errno) : "The copy was interrupted.");
        return -1;
    }
    std::string sourceDir, sourceBase, targetDir, targetBase;
    split(source, &sourceDir, &sourceBase);
    split(name, &targetDir, &targetBase);
    std::string fork = sourceDir + "/.HSResource/" + sourceBase;
    std::string forkDir = targetDir + "/.HSResource";
    if (exists(fork) && !exists(forkDir)) ::mkdir(forkDir.c_str(), 0777);
    copySideFile(fork, forkDir + "/" + targetBase);
    copySideFile(sourceDir + "/%" + sourceBase, targetDir + "/%" + targetBase);
    return 0;
}
