// Warnings that do not stop the work in progress (the hierarchy's
// duplicate-name warning): by default posted on the UI class library's
// warning dialog without waiting; tests install their own.
#ifndef TERROV_UI_WARNINGPOSTER_H
#define TERROV_UI_WARNINGPOSTER_H

//! Poster of warning texts.
class WarningPoster {
public:
    virtual ~WarningPoster();

    //! Shows text as it is (not a resource key) and returns at once.
    virtual void postWarning(const char* text) = 0;

    //! The installed poster.
    static WarningPoster& current();
    //! Installs poster (not owned; null: the application's warning dialog)
    //! and returns the one installed before.
    static WarningPoster* install(WarningPoster* poster);
};

#endif
