// The parser driver around the grammar: search paths, option files, the
// error trap (dialog, title, busy levels, handler, error file) and the
// monitor option's requests.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ParserTestSupport.h"
#include "lib/dv/misc/DvError.h"

namespace {

class ParserDriver : public ParserTest {};

// Sets or clears HOME for a scope.
class HomeScope {
public:
    // The old value is copied into a string before HOME changes, because setenv and unsetenv may
    // invalidate the pointer getenv returned.
    explicit HomeScope(const char* value)
    {
        if (const char* old = std::getenv("HOME")) _old = old;
        // Kept apart from the text so that a HOME that was set but empty is not confused with one
        // that was not set at all.
        _hadOld = std::getenv("HOME") != nullptr;
        if (value) setenv("HOME", value, 1);
        else unsetenv("HOME");
    }
    ~HomeScope()
    {
        if (_hadOld) setenv("HOME", _old.c_str(), 1);
        else unsetenv("HOME");
    }

private:
    std::string _old;
    bool _hadOld = false;
};

// Puts "|" between directories, so {"a/", "b/"} becomes "a/|b/" and an empty list becomes "". One
// string makes a mismatch easy to read.
std::string joined(const std::vector<std::string>& dirs)
{
    std::string text;
    for (const std::string& dir : dirs) text += (text.empty() ? "" : "|") + dir;
    return text;
}

// A file that is missing reads as "", the same as an empty one, so callers compare with text that
// is not empty.
std::string readFile(const std::string& name)
{
    std::ifstream in(name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(ParserDriver, SearchPaths)
{
    // The cases fix the rules of a path: pieces are split at ":", empty ones are dropped, a "/" is
    // added only where it is missing, and "~" is expanded only when "/" follows it, so "~x/maps"
    // keeps its tilde.
    const struct {
        const char* value;
        const char* home;  // null: HOME unset
        const char* dirs;
    } cases[] = {
        {"~/cfg::/usr/share/maps", "/home/u", "/home/u/cfg/|/usr/share/maps/"},
        {"~/maps", "/home/u", "/home/u/maps/"},
        {"/a/:b:", "/home/u", "/a/|b/"},
        {":::", "/home/u", ""},
        {"~x/maps", "/home/u", "~x/maps/"},
        {"~/maps", nullptr, "~/maps/"},  // without HOME the piece stays as written
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Made anew in each round, so HOME is restored before the next case sets its own.
        HomeScope home(c.home);
        // Starts with an entry so that the test also proves setPath replaces the list: for ":::"
        // nothing may be left, not even "old/".
        std::vector<std::string> dirs{"old/"};
        Parser::setPath(c.value, dirs);
        EXPECT_EQ(joined(dirs), c.dirs);
    }
}

TEST_F(ParserDriver, ResourcesGiveThePaths)
{
    HomeScope home("/home/u");
    holder.resources["configPath"] = "cfg";
    holder.resources["gfxPath"] = "~/maps:/usr/share/maps";
    EXPECT_EQ(parse("input { int a; } view map { map objects \"w.hierarchy\"; }"), "");
    // The directory does not exist here and is listed all the same; the path is only split and
    // completed, not checked against the disk.
    EXPECT_EQ(joined(parser->getConfigPath()), "cfg/");
    EXPECT_EQ(joined(parser->getGfxPath()), "/home/u/maps/|/usr/share/maps/");
    EXPECT_EQ(dump(), "input file=- dirs=- separator=TAB backslash=0\n"
                      "column a: int\n"
                      "map objects=w.hierarchy dirs=/home/u/maps/;/usr/share/maps/ level=- outlines=-\n");
}

TEST_F(ParserDriver, OptionFilesFromConfigPathInOrder)
{
    // The first directory's file is read first, a directory without the
    // file is skipped, then the section itself; the view map section's
    // file likewise.
    write("c1/input.terrov.options", "int first;\n");
    write("c3/input.terrov.options", "int third; options monitor \"data.txt\";\n");
    write("c1/viewMap.terrov.options", "title \"from c1\";\n");
    std::filesystem::create_directory("c2");
    // Relative and absolute entries are mixed on purpose, and c2 exists but holds no option file.
    holder.resources["configPath"] = "c1:c2:" + dir + "/c3";
    // The height statement uses a variable that only the option file in c1 declares, so the parse
    // succeeds only if that file was read before the view map.
    EXPECT_EQ(parse("input { int last; } view map { height first; }"), "");
    // The column order shows the reading order: c1, c3, then the section. The monitored file is
    // tied to c3, the folder of the option file that asked for it, and the interval is 0 as none
    // was given.
    EXPECT_EQ(dump(), "input file=- dirs=- separator=TAB backslash=0\n"
                      "column first: int\n"
                      "column third: int\n"
                      "column last: int\n"
                      "height var=first scale=1 legend=0 title=-\n"
                      "title \"from c1\"\n"
                      "shown title from c1\n"
                      "monitor data.txt in " + dir + "/c3/ seconds=0\n");
}

TEST_F(ParserDriver, OptionFilesBesideTheConfiguration)
{
    // Without configPath the file beside the configuration wins over one
    // in the working directory.
    write("sub/input.terrov.options", "options separator ',';\n");
    // If this file were read as well, a column named "wrong" would show up in the dump.
    write("input.terrov.options", "int wrong;\n");
    write("sub/case.terrov", "input { int a; } view map { title \"t\"; }\n");
    EXPECT_EQ(parseFile("sub/case.terrov"), "");
    EXPECT_EQ(dump(), "input file=- dirs=- separator=, backslash=0\n"
                      "column a: int\n"
                      "title \"t\"\n"
                      "shown title t\n");
}

TEST_F(ParserDriver, FileStatementSearchesItsOwnDirectory)
{
    write("sub/case.terrov", "input { file \"d.txt\"; int a; } view map { title \"t\"; }\n");
    EXPECT_EQ(parseFile("sub/case.terrov"), "");
    // The first 47 characters reach into the word "backslash", just past the part under test: the
    // search folder is sub/, that of the configuration, not the working directory.
    EXPECT_EQ(dump().substr(0, 47), "input file=d.txt dirs=sub/ separator=TAB backsl");
}

TEST_F(ParserDriver, IncludedFileErrorsNameThatFile)
{
    write("part.terrov", "int a;\nint a;\n");
    EXPECT_EQ(parse("input {\ninclude \"part.terrov\"\n}\nview map { title \"t\"; }\n"),
              "part.terrov: line 2 (near ^):\n\n    int ^a;\n\nVariable name \"a\" already in use.");
}

TEST_F(ParserDriver, BusyStatesOfAParse)
{
    EXPECT_EQ(parse("input { int a; } view map { title \"t\"; }"), "");
    // One busy level is opened and closed again, with the progress steps of a complete parse in
    // between.
    EXPECT_EQ(busy.events, (std::vector<std::string>{"busy:loading configuration", "progressing",
                                                     "progressing", "progressing", "progressing",
                                                     "notBusy"}));
    // The recorded events are dropped so that the next comparison sees only what follows, starting
    // with the outer level opened by hand.
    busy.events.clear();
    // An outer level (the window's own) is unwound too after an error.
    busy.busy(nullptr);
    EXPECT_EQ(parse("input { int a }"), at(1, "input { int a ^}", "syntax error"));
    // Two levels were opened, so two "notBusy" must follow. The faulty parse stops after one
    // progress step.
    EXPECT_EQ(busy.events, (std::vector<std::string>{"busy:", "busy:loading configuration",
                                                     "progressing", "notBusy", "notBusy"}));
    // Only the failed parse touched the title, and it did so once.
    EXPECT_EQ(holder.titles, std::vector<std::string>{"(none)"});
}

// Does nothing when called; the test below only compares its address.
void recordingHandler(const char*) {}

TEST_F(ParserDriver, HandlerInForceBeforeIsBackAfterwards)
{
    DvErrorHandler previous = dvSetErrorHandler(recordingHandler);
    EXPECT_EQ(parse("input { int a; } view map { title \"t\"; }"), "");
    // Setting a handler returns the one it replaces, so setting the same one again reads which is
    // in force without changing it. This is checked after a good parse and again after a failed
    // one.
    EXPECT_EQ(dvSetErrorHandler(recordingHandler), &recordingHandler);
    EXPECT_NE(parse("input { int a }"), "");
    // The last check also puts back the handler that was there before the test.
    EXPECT_EQ(dvSetErrorHandler(previous), &recordingHandler);
}

TEST_F(ParserDriver, ParserErrorFile)
{
    // Nothing sets it by default; when set, each error replaces its text.
    EXPECT_NE(parse("input { int a }"), "");
    EXPECT_FALSE(std::filesystem::exists("errors.txt"));
    Parser::setParserErrorFile((dir + "/errors.txt").c_str());
    std::string first = parse("input { int a }");
    EXPECT_EQ(readFile("errors.txt"), first + "\n");
    std::string second = parse("");
    // The whole file equals the second message, so the first was overwritten and not appended to.
    EXPECT_EQ(readFile("errors.txt"), second + "\n");

    Parser::setParserErrorFile((dir + "/no/such/dir/errors.txt").c_str());
    testing::internal::CaptureStderr();
    // An error file that cannot be opened does not change the parse: the same message comes back,
    // and the complaint about the file goes to stderr.
    EXPECT_EQ(parse(""), second);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "could not open parser error file:\n" + dir +
                  "/no/such/dir/errors.txt: No such file or directory\n");
    // The setting is static and would otherwise stay in force for the parsers of later tests.
    Parser::setParserErrorFile(nullptr);
}

TEST_F(ParserDriver, MonitorsThatCannotStart)
{
    // The parse goes on without monitoring.
    holder.monitorAvailable = false;
    write("present.txt", "x\n");
    write("a.terrov", "input { options monitor \"absent.txt\"; int a; } view map { title \"t\"; }");
    write("b.terrov", "input { options monitor \"present.txt\"; int a; } view map { title \"t\"; }");
    // The result is 1, success: a monitor that cannot start is reported to the holder but does not
    // fail the parse.
    EXPECT_EQ(newParser().parseFile("a.terrov", nullptr), 1);
    EXPECT_EQ(holder.errors, std::vector<std::string>{"Can't monitor absent.txt.  Monitoring disabled."});
    EXPECT_EQ(newParser().parseFile("b.terrov", nullptr), 1);
    // This file exists, so the failure comes from the unavailable monitor and has a longer message
    // than that of a missing file. Only the last entry is compared, the list being one that grows.
    EXPECT_EQ(holder.errors.back(), "Can't monitor present.txt.\nEither it doesn't exist,\n"
                                    "or FAM is not installed.\n"
                                    "If /usr/libexec/gam_server is not present,\ninstall gamin.\n"
                                    "Monitoring disabled.");
    EXPECT_EQ(parser->getMonitor(), nullptr);
    // The title is not reset, unlike after a parse error.
    EXPECT_EQ(holder.titles.size(), 0u);
}

TEST_F(ParserDriver, LaterMonitorReplacesEarlier)
{
    // The option file comes from the working directory but, named without
    // a folder, takes the configuration's.
    write("input.terrov.options", "options monitor \"a.txt\" 5;\n");
    write("sub/case.terrov",
          "input { options monitor \"b.txt\" 10; int a; } view map { title \"t\"; }\n");
    EXPECT_EQ(parseFile("sub/case.terrov"), "");
    // Both requests reach the holder in reading order, option file first; the parser then keeps
    // the later one, with its 10 seconds and not the 5.
    EXPECT_EQ(holder.monitors, (std::vector<std::string>{"a.txt in sub/", "b.txt in sub/"}));
    EXPECT_EQ(parser->getMonitor(), holder.monitor);
    EXPECT_EQ(parser->getMonitorSeconds(), 10);
}

}  // namespace
