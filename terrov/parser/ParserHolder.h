// The window a parser serves, as the parser uses it: its title and error
// dialog, the viewer window that the view map section makes, the search-path
// resources, and the file monitor with its quiet-period time-out. The
// top-level window implements it over the UI class library; tests replace it.
#ifndef TERROV_PARSER_PARSERHOLDER_H
#define TERROV_PARSER_PARSERHOLDER_H

class ParserViewer;
class VkCallbackObject;

//! Time-out procedure: (client data, the time-out's handle).
typedef void (*ParserTimeOutProc)(void* clientData, unsigned long* id);

//! What a parser asks of its window.
class ParserHolder {
public:
    virtual ~ParserHolder();

    //! The title: the version line alone (name null or empty), else with name.
    virtual void setBasicTitle(const char* name) = 0;
    //! The title of the file shown again, after an error set the version
    //! line alone (a window without a file's title keeps its own).
    virtual void restoreTitle() {}
    //! Shows text as it is in the error dialog over this window, with help
    //! (may be null); returns at once.
    virtual void postError(const char* text, const char* help) = 0;
    //! Makes the viewer window named name; the holder owns it, and it
    //! replaces the holder's current viewer from now on.
    virtual ParserViewer* createViewer(const char* name) = 0;
    //! The application resource name of class className, or null.
    virtual const char* getResource(const char* name, const char* className) = 0;
    //! A watcher of fileName (a relative name is looked for in dir first)
    //! that calls its "monitorCallback" receivers, with no call data, when
    //! the file's modification time changes; null when the file or the
    //! monitor service is not available. The caller owns it.
    virtual VkCallbackObject* monitorFile(const char* fileName, const char* dir) = 0;
    //! Calls proc once ms milliseconds have passed without an X event;
    //! returns its handle (not 0).
    virtual unsigned long addNoEventTimeOut(unsigned long ms, ParserTimeOutProc proc,
                                            void* clientData) = 0;
    //! Removes a time-out that has not run.
    virtual void removeNoEventTimeOut(unsigned long id) = 0;
};

#endif
