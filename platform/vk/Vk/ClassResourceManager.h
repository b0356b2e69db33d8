// Writes resource values back for later runs of an application class: one
// "specifier: value" line each in the user's defaults file of the class,
// the file the toolkit's own user search reads at start.
#ifndef VK_CLASSRESOURCEMANAGER_H
#define VK_CLASSRESOURCEMANAGER_H

#include <X11/Xlib.h>

#include <string>

//! Stores resource values for an application class.
class ClassResourceManager {
public:
    //! For the class on a display and screen. saveAtOnce writes every value
    //! to the file as it is set (else only on save()); updateDatabase also
    //! puts it into the display's live resource database.
    ClassResourceManager(Display* display, int screen, const char* appClass, bool saveAtOnce,
                         bool updateDatabase);
    ~ClassResourceManager();
    ClassResourceManager(const ClassResourceManager&) = delete;
    ClassResourceManager& operator=(const ClassResourceManager&) = delete;

    //! Sets a value; false with errorText() when the file could not be written.
    bool setValue(const char* specifier, const char* value);
    //! Writes the values set so far; false with errorText() on failure.
    bool save();
    //! The user defaults file of the class.
    const std::string& fileName() const { return _fileName; }
    //! What went wrong in the last failed write.
    const std::string& errorText() const { return _error; }

    //! The user defaults file that the toolkit's user search would read for
    //! appClass (an existing one), else the one it would read once written.
    static std::string userDefaultsFile(Display* display, const char* appClass);
    //! Text with the line of specifier replaced by "specifier: value", or
    //! the line appended; every other line kept as it stands.
    static std::string withValue(const std::string& text, const std::string& specifier,
                                 const std::string& value);

private:
    struct Pending;

    Display* _display;
    int _screen;
    bool _saveAtOnce;
    bool _updateDatabase;
    std::string _fileName;
    std::string _error;
    Pending* _pending;
};

#endif
