// Save As: a copy of the stored movie file and its resource side files.
#include <sys/stat.h>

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

// stat follows links, so a link to a folder counts as a folder too.
bool isDirectory(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void postSaveError(const char* name, const std::string& why)
{
    // The order has to match the two %s of the message: the name first, then the reason.
    const char* details[] = {name, why.c_str()};
    postErrorWithExtraText(getTheErrorDialog(), "cant_save_fileMsg",
                           "Unable to save the movie as \"%s\".\n\n%s", 2, details);
}

}  // namespace

// Copies the file the document was opened from, so a source named by a URL is refused. Answers -1
// for a refusal, a cancelled overwrite or a failed copy; a cancel posts no error.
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
        // The dialog is shared, so labels and title are put back before the answer is looked at,
        // whichever button was pressed.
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
    std::string kept;
    // Cleared so that a value found after a failed copy does not stem from an earlier call; 0 then
    // means that the copy stopped without a system error.
    errno = 0;
    if (copyMovieFiles(_composition->getFilename(), name, &kept) == 0) return 0;
    // Told, so the user does not believe the movie saved.
    std::string why = errno ? std::strerror(errno) : "The copy was interrupted.";
    // A non-empty name means that the copy was complete but lies elsewhere, so the user is told
    // where to find it.
    if (!kept.empty()) why += "\n\nA complete copy of the new file is in \"" + kept + "\".";
    postSaveError(name, why);
    return -1;
}
