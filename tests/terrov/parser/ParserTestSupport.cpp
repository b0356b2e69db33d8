/*
 * Records what a parser does to its window, viewer and busy state as lists of strings, and runs
 * parses against those records. parse() writes its text to a file in a temporary working
 * directory, builds a fresh parser over the shared holder, and compares the holder's list lengths
 * before and after. Time-outs are only stored here, and run when a test fires them. The working
 * directory and the installed busy indicator belong to the whole process, so teardown has to put
 * both back.
 */
#include "ParserTestSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ParserDump.h"
#include "lib/dv/misc/DvError.h"
#include "lib/dv/types/DvStringType.h"

void CountingBusy::busy(const char* message)
{
    count++;
    events.push_back(std::string("busy:") + (message ? message : ""));
}

void CountingBusy::notBusy()
{
    // The level stops at zero, so a surplus notBusy shows in events but not in count.
    if (count > 0) count--;
    events.push_back("notBusy");
}

void CountingBusy::progressing(const char*)
{
    events.push_back("progressing");
}

void FakeViewer::showDiscreteDataPointsChanged(char flag)
{
    events.push_back(std::string("datapoints ") + (flag ? "on" : "off"));
}

void FakeViewer::titleStringChanged(const char* text)
{
    events.push_back(std::string("title ") + text);
}

FakeHolder::~FakeHolder() {}

void FakeHolder::setBasicTitle(const char* name)
{
    titles.push_back(name ? name : "(none)");
}

void FakeHolder::restoreTitle()
{
    titles.push_back("(file)");
}

void FakeHolder::postError(const char* text, const char* help)
{
    errors.push_back(text);
    helps.push_back(help ? help : "(none)");
}

ParserViewer* FakeHolder::createViewer(const char* name)
{
    viewerNames.push_back(name);
    // The holder keeps ownership; the pointer returned for an earlier viewer dangles from here on.
    viewer.reset(new FakeViewer);
    return viewer.get();
}

const char* FakeHolder::getResource(const char* name, const char*)
{
    auto found = resources.find(name);
    // The pointer leads into the map's own string, so it holds only until a test changes or
    // removes that entry.
    return found == resources.end() ? nullptr : found->second.c_str();
}

VkCallbackObject* FakeHolder::monitorFile(const char* fileName, const char* dir)
{
    // Recorded before the availability check, so refused requests are listed too.
    monitors.push_back(std::string(fileName) + " in " + (dir ? dir : "(none)"));
    if (!monitorAvailable) return nullptr;
    monitor = new FakeMonitor;
    return monitor;
}

unsigned long FakeHolder::addNoEventTimeOut(unsigned long ms, ParserTimeOutProc proc,
                                            void* clientData)
{
    // Ids start at 1, so 0 is not handed out first and can be told from a pending time-out.
    unsigned long id = _nextTimeOut++;
    _timeOuts[id] = TimeOut{proc, clientData};
    timeOuts.push_back("add " + std::to_string(id) + " " + std::to_string(ms));
    return id;
}

void FakeHolder::removeNoEventTimeOut(unsigned long id)
{
    _timeOuts.erase(id);
    timeOuts.push_back("remove " + std::to_string(id));
}

void FakeHolder::fireTimeOut(unsigned long id)
{
    auto found = _timeOuts.find(id);
    ASSERT_NE(found, _timeOuts.end()) << "no time-out " << id;
    // Copied and erased before the call, so that proc may add or remove time-outs without
    // disturbing the entry in use.
    TimeOut timeOut = found->second;
    _timeOuts.erase(found);
    timeOut.proc(timeOut.clientData, &id);
}

void ParserTest::SetUp()
{
    char pattern[] = "/tmp/parsertestXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    _previousDir = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    _previousBusy = BusyIndicator::install(&busy);
    watchExpressions();
    // Taken last, so that texts made by the steps above count as the baseline and not as
    // leftovers.
    _liveTexts = DvStringType::liveTexts();
}

void ParserTest::TearDown()
{
    // The parser goes before the text count is compared, since texts it still holds would be taken
    // for leftovers.
    parser.reset();
    holder.viewer.reset();
    EXPECT_EQ(DvStringType::liveTexts(), _liveTexts) << "counted texts left behind";
    Parser::setExpWatcher(nullptr);
    BusyIndicator::install(_previousBusy);
    std::filesystem::current_path(_previousDir);
    std::filesystem::remove_all(dir);
}

void ParserTest::write(const std::string& name, const std::string& text)
{
    std::filesystem::path path(name);
    // A bare name such as "a.terrov" has no parent to make; "sub/a.terrov" makes "sub" first.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream(name) << text;
}

Parser& ParserTest::newParser()
{
    parser.reset();
    watchExpressions();  // the nodes of the last parser are gone
    parser.reset(new Parser(&holder));
    return *parser;
}

std::string ParserTest::parse(const std::string& text)
{
    write("case.terrov", text);
    return parseFile("case.terrov");
}

std::string ParserTest::parseFile(const std::string& name)
{
    newParser();
    // The holder's lists grow over the whole test, so one failure is measured as a growth of one,
    // not as a size of one.
    size_t errors = holder.errors.size();
    size_t titles = holder.titles.size();
    int ok = parser->parseFile(name.c_str(), nullptr);
    EXPECT_EQ(busy.count, 0) << "busy level left";
    if (ok) {
        EXPECT_EQ(holder.errors.size(), errors) << "error shown by a successful parse";
        return "";
    }
    EXPECT_EQ(holder.errors.size(), errors + 1) << "one error dialog per failure";
    EXPECT_EQ(holder.titles.size(), titles + 1);
    if (holder.titles.size() > titles) {
        EXPECT_EQ(holder.titles.back(), "(none)");
    }
    return holder.errors.empty() ? "(no error shown)" : holder.errors.back();
}

std::string ParserTest::dump() const
{
    return parserDump(*parser, holder);
}

std::string ParserTest::at(int line, const std::string& lineWithCaret, const std::string& message)
{
    // Fits only errors from parse(), which uses this fixed file name.
    return "case.terrov: line " + std::to_string(line) + " (near ^):\n\n    " + lineWithCaret +
           "\n\n" + message;
}
