// Shared pieces of the parser tests: a window, viewer and busy state that
// record what the parser does to them, and a fixture that parses each case
// in a working directory of its own and checks that a failed parse shows
// one error, resets the title and leaves no busy level or counted text.
#ifndef TESTS_TERROV_PARSER_PARSERTESTSUPPORT_H
#define TESTS_TERROV_PARSER_PARSERTESTSUPPORT_H

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <Vk/VkCallbackObject.h>

#include "terrov/parser/Parser.h"
#include "terrov/parser/ParserHolder.h"
#include "terrov/parser/ParserViewer.h"
#include "terrov/ui/BusyIndicator.h"
#include "terrov/viewer/TerrovViewerSettings.h"

//! Busy calls as texts ("busy:<text>", "progressing", "notBusy") with a count.
class CountingBusy : public BusyIndicator {
public:
    void busy(const char* message) override;
    void notBusy() override;
    void progressing(const char* message) override;
    int busyCount() const override { return count; }
    int count = 0;                    //!< current level
    std::vector<std::string> events;  //!< in call order
};

//! A viewer that records its builds, shows and displayed settings.
class FakeViewer : public ParserViewer, public TerrovViewerSettings::Display {
public:
    FakeViewer() : _settings(this) {}
    TerrovViewerSettings& settings() override { return _settings; }
    void buildGraphics() override { events.push_back("buildGraphics"); }
    void show() override { events.push_back("show"); }
    void showDiscreteDataPointsChanged(char flag) override;
    void titleStringChanged(const char* text) override;
    std::vector<std::string> events;  //!< in call order

private:
    TerrovViewerSettings _settings;
};

//! The monitor a FakeHolder hands out.
class FakeMonitor : public VkCallbackObject {
public:
    //! Announces a change as the watcher would.
    void changed() { callCallbacks("monitorCallback", nullptr); }
};

//! A window that records titles, errors, viewers, monitors and time-outs.
class FakeHolder : public ParserHolder {
public:
    ~FakeHolder() override;
    void setBasicTitle(const char* name) override;
    void restoreTitle() override;
    void postError(const char* text, const char* help) override;
    ParserViewer* createViewer(const char* name) override;
    const char* getResource(const char* name, const char* className) override;
    VkCallbackObject* monitorFile(const char* fileName, const char* dir) override;
    unsigned long addNoEventTimeOut(unsigned long ms, ParserTimeOutProc proc,
                                    void* clientData) override;
    void removeNoEventTimeOut(unsigned long id) override;

    //! Runs the pending time-out id as the toolkit would.
    void fireTimeOut(unsigned long id);

    std::map<std::string, std::string> resources;  //!< by resource name
    bool monitorAvailable = true;       //!< monitorFile succeeds
    std::vector<std::string> titles;    //!< setBasicTitle arguments ("(none)" for null;
                                        //!< "(file)" for restoreTitle)
    std::vector<std::string> errors;    //!< posted texts
    std::vector<std::string> helps;     //!< their help texts ("(none)" for null)
    std::vector<std::string> monitors;  //!< "<file> in <dir or (none)>"
    std::vector<std::string> timeOuts;  //!< "add <id> <ms>", "remove <id>"
    std::unique_ptr<FakeViewer> viewer;  //!< the last viewer made
    FakeMonitor* monitor = nullptr;     //!< the last monitor handed out (the parser owns it)
    std::vector<std::string> viewerNames;  //!< names asked for

private:
    struct TimeOut {
        ParserTimeOutProc proc;
        void* clientData;
    };
    std::map<unsigned long, TimeOut> _timeOuts;
    unsigned long _nextTimeOut = 1;
};

//! Parses configurations in a private working directory.
class ParserTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    //! Writes text to name in the working directory (making folders).
    void write(const std::string& name, const std::string& text);
    //! A new parser for holder (the old one is deleted first).
    Parser& newParser();
    //! Parses text as "case.terrov": "" when accepted, else the error shown.
    std::string parse(const std::string& text);
    //! Parses the file name with a new parser; the same result.
    std::string parseFile(const std::string& name);
    //! The canonical text of what the parser built.
    std::string dump() const;
    //! A location text: "case.terrov: line <line> (near ^):", the line with
    //! the caret, and the message.
    static std::string at(int line, const std::string& lineWithCaret, const std::string& message);
    //! The text of an error met after the last input was read.
    static std::string atEnd(const std::string& message) { return "End of input: " + message; }

    std::string dir;                 //!< the working directory (ends without '/')
    FakeHolder holder;               //!< the window
    CountingBusy busy;               //!< installed for the test
    std::unique_ptr<Parser> parser;  //!< the last parser

private:
    std::string _previousDir;
    BusyIndicator* _previousBusy = nullptr;
    size_t _liveTexts = 0;
};

#endif
