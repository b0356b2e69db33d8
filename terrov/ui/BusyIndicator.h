// The application's busy state as the map viewer's headless code uses it
// (the hierarchy's reading and building texts, the parser's, and the
// parser's unwinding of every level after an error). By default
// it is the UI class library's busy state of the application object;
// tests install their own.
#ifndef TERROV_UI_BUSYINDICATOR_H
#define TERROV_UI_BUSYINDICATOR_H

//! Busy state with a text.
class BusyIndicator {
public:
    virtual ~BusyIndicator();

    //! Enters (or nests) the busy state, showing message (may be null).
    virtual void busy(const char* message) = 0;
    //! Leaves one level of the busy state; nothing below level 0.
    virtual void notBusy() = 0;
    //! Keeps the display alive during long work (message may be null).
    //! Indicators that show nothing ignore it.
    virtual void progressing(const char* message);
    //! The current busy level. Indicators that keep no count answer 0.
    virtual int busyCount() const;

    //! The installed indicator.
    static BusyIndicator& current();
    //! Installs indicator (not owned; null: the application's) and
    //! returns the one installed before.
    static BusyIndicator* install(BusyIndicator* indicator);

    //! One level of busy state for a scope: left at end() or when the
    //! scope is left, also by an exception.
    class Scope {
    public:
        //! Enters the busy state with message.
        explicit Scope(const char* message);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        //! Leaves the busy state now (once).
        void end();

    private:
        bool _active;  //!< still busy
    };
};

#endif
