/*
 * Sets up a parser around its lexer and controls what the lexer reads and which keywords it knows.
 * The constructor takes the search directories from the holder's resources; loadConfig later turns
 * them into files pushed on the lexer. Keyword sets are stacked too, with the base set pushed
 * first and the option set put on and taken off around it.
 */
#include "terrov/parser/Parser.h"

#include <cstdlib>
#include <cstring>

#include "lib/cf/CfInputSpec.h"
#include "lib/cf/CfKeyVar.h"
#include "lib/cf/CfVarList.h"
#include "lib/dv/ops/DvExpOp.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/parser/CfLex.h"
#include "terrov/geo/CfGeoHierarchy.h"
#include "terrov/parser/ParserHolder.h"

CfLex* Parser::_activeLexer = nullptr;
ParserHolder* Parser::_curHolder = nullptr;
std::optional<std::string> Parser::_parserErrorFile;
Parser::ExpWatcher Parser::_expWatcher = nullptr;

Parser::Parser(ParserHolder* holder)
    : _monitorSeconds(0),
      _monitorTimeOut(0),
      _holder(holder),
      _declaredVars(new CfVarList(0)),
      _keyVars(new CfVarList(0)),
      _theActiveEnumColumn(nullptr),
      _theViewer(nullptr),
      _theGeoHierarchy(new CfGeoHierarchy),
      _sliderAVars(new CfVarList(0)),
      _sliderBVars(new CfVarList(0)),
      _sliderABVars(new CfVarList(0)),
      _intFromTo{0, 0},
      _doubleFromTo{0, 0},
      _nActiveFromToEnums(0),
      _across(false),
      _acrossCount(0),
      _intBy(0),
      _doubleBy(0),
      _activeHeightInfo(nullptr),
      _activeColorInfo(nullptr),
      _lexValue()
{
    FATAL_ASSERT(holder);
    if (const char* value = holder->getResource("configPath", "ConfigPath"))
        setPath(value, _configPath);
    if (const char* value = holder->getResource("gfxPath", "GfxPath")) setPath(value, _gfxPath);
    _theLexer.reset(new CfLex(&_lexValue, &standardTokens, nullptr, 0));
    _theLexer->pushKeywords(baseKeywords, nBaseKeywords);
}

// The members let go of the rest; the viewer is the holder's.
Parser::~Parser()
{
    // The time-out is registered with the holder, which would otherwise still have it after this
    // parser is gone.
    if (_monitorTimeOut) _holder->removeNoEventTimeOut(_monitorTimeOut);
}

// Splits value at colons into directories that each end in a slash, as loadConfig asserts. With
// HOME=/home/u, "~/a::b/" gives "/home/u/a/" and "b/"; the empty piece is dropped. A lone "~" is
// not expanded.
void Parser::setPath(const char* value, std::vector<std::string>& dirs)
{
    freePath(dirs);
    const char* home = std::getenv("HOME");
    for (const char* piece = value; *piece;) {
        size_t length = std::strcspn(piece, ":");
        std::string dir(piece, length);
        piece += length;
        if (*piece == ':') piece++;
        if (dir.empty()) continue;
        // Without HOME the piece stays as written.
        if (home && dir.compare(0, 2, "~/") == 0) dir = home + dir.substr(1);
        if (dir.back() != '/') dir += '/';
        dirs.push_back(dir);
    }
}

// Pushed from the last directory to the first: the lexer reads the last
// pushed input first, so the files are read in the order of the list.
void Parser::loadConfig(const char* fileName)
{
    // With no directories configured, the name is pushed as given.
    if (_configPath.empty()) {
        _theLexer->pushFile(fileName, 0);
        return;
    }
    // The test comes before the decrement, so the unsigned index reaches 0 without wrapping.
    for (size_t i = _configPath.size(); i-- > 0;) {
        const std::string& dir = _configPath[i];
        FATAL_ASSERT(dir.back() == '/');
        _theLexer->pushFile((dir + fileName).c_str(), 0);
    }
}

void Parser::pushOptionKeywords()
{
    _theLexer->pushKeywords(inputOptionKeywords, nInputOptionKeywords);
}

// Takes off the set pushed last, so each call must pair with a pushOptionKeywords, with no other
// set left on top.
void Parser::popOptionKeywords()
{
    _theLexer->popKeywords();
}
