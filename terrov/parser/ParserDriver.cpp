// The error trap of parses and builds: parseFile and operate install
// reportParserError, which shows the error and throws ParserAbort back to
// them; both then return 0 with every busy level unwound.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "lib/cf/CfInputSpec.h"
#include "lib/dv/misc/DvError.h"
#include "lib/dv/misc/DvScopeExit.h"
#include "lib/dv/ops/DvExpOp.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/parser/CfLex.h"
#include "terrov/geo/CfGeoHierarchy.h"
#include "terrov/parser/Parser.h"
#include "terrov/parser/ParserAbort.h"
#include "terrov/parser/ParserGrammar.hpp"
#include "terrov/parser/ParserHolder.h"
#include "terrov/parser/ParserViewer.h"
#include "terrov/ui/BusyIndicator.h"

namespace {

// Replaces the error file's contents with text.
void writeErrorFile(const std::string& name, const std::string& text)
{
    FILE* file = std::fopen(name.c_str(), "w");
    if (!file) {
        int error = errno;
        std::fprintf(stderr, "could not open parser error file:\n%s: %s\n", name.c_str(),
                     std::strerror(error));
        return;
    }
    std::fprintf(file, "%s\n", text.c_str());
    std::fclose(file);
}

}  // namespace

void Parser::reportParserError(const char* message)
{
    std::string text = _activeLexer ? _activeLexer->expandError(message) : message;
    if (_curHolder) {
        _curHolder->postError(text.c_str(), dvGetErrorHelpString());
        _curHolder->setBasicTitle(nullptr);
    }
    if (_parserErrorFile) writeErrorFile(*_parserErrorFile, text);
    throw ParserAbort();
}

void Parser::setParserErrorFile(const char* name)
{
    if (name) _parserErrorFile = name;
    else _parserErrorFile.reset();
}

// Ends the levels of busy state that the failed work left: at least the
// one it opened itself.
void Parser::unwindBusy()
{
    BusyIndicator& busy = BusyIndicator::current();
    do busy.notBusy();
    while (busy.busyCount() > 0);
}

int Parser::parseFile(const char* configFile, const char* dataFile)
{
    BusyIndicator::current().busy("loading configuration");
    progressing();
    _monitor.reset();
    FATAL_ASSERT(!_activeLexer);
    FATAL_ASSERT(_theLexer);
    _activeLexer = _theLexer.get();
    ParserHolder* outerHolder = _curHolder;
    _curHolder = _holder;
    DvErrorHandler previous = dvSetErrorHandler(reportParserError);
    auto restore = dvFinally([&] {
        _theLexer->closeAll();
        dropPendingTokens();
        dvSetErrorHandler(previous);
        _activeLexer = nullptr;
        _curHolder = outerHolder;
        _snapshotExps = false;  // a message abandoned part way
    });
    try {
        if (dataFile) _dataFile = dataFile;
        else _dataFile.reset();
        _theLexer->pushFile(configFile, 1);
        grammar::ParserGrammar grammar(*this);
        grammar.parse();
    } catch (const ParserAbort&) {
        unwindBusy();
        return 0;
    }
    BusyIndicator::current().notBusy();
    return 1;
}

int Parser::operate()
{
    BusyIndicator& busy = BusyIndicator::current();
    busy.busy(nullptr);
    ParserHolder* outerHolder = _curHolder;
    _curHolder = _holder;
    DvErrorHandler previous = dvSetErrorHandler(reportParserError);
    auto restore = dvFinally([&] {
        dvSetErrorHandler(previous);
        _curHolder = outerHolder;
    });
    try {
        // Everything is built aside and replaces what is shown only once
        // nothing more can fail: a failed re-read leaves the map as it was.
        GeoRef<CfGeoHierarchy> hierarchy = _theGeoHierarchy;
        if (_theInputSpec) hierarchy = readData();
        if (_theViewer) {
            BusyIndicator::Scope graphics("initializing graphics");
            TerrovViewerSettings& viewerSettings = _theViewer->settings();
            GeoRef<CfGeoHierarchy> shown(viewerSettings.getGeoHierarchy());
            viewerSettings.setGeoHierarchy(hierarchy.get());
            viewerSettings.setGeoOutlinesHierarchy(_geoOutlinesHierarchy.get());
            try {
                _theViewer->buildGraphics();
            } catch (const ParserAbort&) {
                if (shown) viewerSettings.setGeoHierarchy(shown.get());
                throw;
            }
            _theViewer->show();
        }
        _theGeoHierarchy = hierarchy;
    } catch (const ParserAbort&) {
        unwindBusy();
        return 0;
    }
    busy.notBusy();
    return 1;
}

// Reads the data table and builds a new hierarchy over it, starting from
// the one shown (its level and filter carry over).
GeoRef<CfGeoHierarchy> Parser::readData()
{
    GeoRef<DvTable> data;
    {
        BusyIndicator::Scope reading("reading data");
        data.reset(_theInputSpec->readTableCommon(_dataFile ? _dataFile->c_str() : nullptr,
                                                  nullptr));
    }
    FATAL_ASSERT(data);
    if (data->nRows() == 0) dvReportError("Data File is empty", nullptr);
    if (_geoOutlinesHierarchy) _geoOutlinesHierarchy->createGeoHierarchy();
    CfGeoHierarchy* shown = _theViewer ? _theViewer->settings().getGeoHierarchy() : nullptr;
    GeoRef<CfGeoHierarchy> next((shown ? shown : _theGeoHierarchy.get())->copyState(true));
    next->setDataTable(data.get());
    next->setGeoLevelVar(_geoLevelVar.get());
    next->setGeoOutlinesHierarchy(_geoOutlinesHierarchy.get());
    next->createGeoHierarchy();
    if (_expOp) next->applyExpression(_expOp.get());
    return next;
}

void Parser::rereadData()
{
    BusyIndicator::current().busy("reloading data");
    // An earlier failed reading left the version line as the title.
    if (operate()) _holder->restoreTitle();
    BusyIndicator::current().notBusy();
}
