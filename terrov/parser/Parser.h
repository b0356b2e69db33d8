// The configuration parser of one top-level window: parses one
// configuration file into the configuration model, the viewer's settings
// and the geographic hierarchies (parseFile), then reads the data, builds
// the hierarchies and shows the map (operate), and with the monitor option
// reads the data again whenever the data file changes.
//
// Every error of the configuration language and of the data library while a
// parse or build runs goes to reportParserError: the error dialog shows it
// (with the input location during a parse), the window's title is reset,
// and the parse or build returns 0 with every busy level unwound.
//
// The grammar (ParserGrammar.yy) calls the private actions below; they are
// split by concern over Parser*.cpp.
#ifndef TERROV_PARSER_PARSER_H
#define TERROV_PARSER_PARSER_H

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <Vk/VkCallbackObject.h>

#include "lib/dv/misc/DvName.h"
#include "terrov/geo/GeoRef.h"
#include "terrov/parser/ParserValue.h"
#include "terrov/viewer/TerrovViewerSettings.h"

class CfGeoHierarchy;
class CfInputSpec;
class CfLex;
class DvColumn;
class DvDateTimeType;
class DvFixedVectorType;
class DvExpOp;
class DvTable;
class ParserHolder;
class ParserViewer;
struct __LexKeyword;
struct __LexStdTokens;
namespace grammar {
class ParserGrammar;
}

//! Operators of the expression grammar.
enum class ParserOp {
    Add, Subtract, Multiply, Divide, Modulus, And, Or, BitAnd, BitOr, BitXor,
    Eq, Ne, Le, Lt, Ge, Gt, Negate, Not, BitNot, IsNull
};

//! Configuration parser.
class Parser : public VkCallbackObject {
    friend class grammar::ParserGrammar;

public:
    //! Most values a key range may have.
    static constexpr long long MAX_KEY_VALUES = 1000000;
    //! Deepest expression tree (evaluating and releasing one recurses).
    static constexpr unsigned MAX_EXP_DEPTH = 1000;
    //! Most entries of the grammar's stack.
    static constexpr size_t MAX_STACK_DEPTH = 10000;

    //! Reads the resources "configPath" and "gfxPath" and makes the lexer.
    explicit Parser(ParserHolder* holder);
    ~Parser() override;
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    //! Parses configFile; dataFile (may be null) is read when the input
    //! section names none. 1 on success, 0 after an error (shown).
    int parseFile(const char* configFile, const char* dataFile);
    //! Reads the data, builds the hierarchies and shows the map. 1 on
    //! success, 0 after an error (shown).
    int operate();
    //! Reads the data again and rebuilds the map.
    void rereadData();

    //! The monitor's "monitorCallback": the data file changed.
    void monitorTriggered(VkCallbackObject* caller, void* clientData, void* callData);
    //! The quiet period after a change has passed; clientData is the parser.
    static void monitorTriggeredTimeOut(void* clientData, unsigned long* id);

    //! The error handler of parses and builds: shows message and throws
    //! ParserAbort.
    [[noreturn]] static void reportParserError(const char* message);
    //! Names the file each error text is written to (null: none).
    static void setParserErrorFile(const char* name);

    //! Splits a colon-separated list of directories into dirs (each ending
    //! in '/'; "~/" at the start stands for $HOME when it is set).
    static void setPath(const char* value, std::vector<std::string>& dirs);
    //! Empties dirs.
    static void freePath(std::vector<std::string>& dirs) { dirs.clear(); }

    // --- What the parse built ---

    CfInputSpec* getInputSpec() const { return _theInputSpec.get(); }    //!< or null
    DvExpOp* getExpOp() const { return _expOp.get(); }                   //!< or null
    CfVarList* getDeclaredVars() const { return _declaredVars.get(); }   //!< columns, then computed ones
    CfVarList* getKeyVars() const { return _keyVars.get(); }             //!< every key
    ParserViewer* getViewer() const { return _theViewer; }               //!< or null
    CfVar* getGeoLevelVar() const { return _geoLevelVar.get(); }         //!< or null
    CfGeoHierarchy* getGeoHierarchy() const { return _theGeoHierarchy.get(); }  //!< the objects
    //! The outlines hierarchy, or null.
    CfGeoHierarchy* getGeoOutlinesHierarchy() const { return _geoOutlinesHierarchy.get(); }
    CfKeyVar* getSliderAEnumVar() const { return _sliderAEnumVar.get(); }  //!< or null
    CfKeyVar* getSliderBEnumVar() const { return _sliderBEnumVar.get(); }  //!< or null
    CfVarList* getSliderAVars() const { return _sliderAVars.get(); }      //!< indexed by A
    CfVarList* getSliderBVars() const { return _sliderBVars.get(); }      //!< indexed by B
    CfVarList* getSliderABVars() const { return _sliderABVars.get(); }    //!< indexed by A and B
    const std::vector<std::string>& getConfigPath() const { return _configPath; }  //!< directories
    const std::vector<std::string>& getGfxPath() const { return _gfxPath; }        //!< directories
    VkCallbackObject* getMonitor() const { return _monitor.get(); }  //!< the watcher, or null
    int getMonitorSeconds() const { return _monitorSeconds; }        //!< quiet period
    unsigned long getMonitorTimeOut() const { return _monitorTimeOut; }  //!< pending, or 0

    // The grammar's token tables, handed to its lexer (ParserKeywords.cpp).
    static const __LexStdTokens standardTokens;  //!< numbers of the standard tokens
    static __LexKeyword baseKeywords[];          //!< in force for the whole parse
    static const int nBaseKeywords;              //!< 44
    static __LexKeyword inputOptionKeywords[];   //!< in force inside an options statement
    static const int nInputOptionKeywords;       //!< 1

    //! Called with each expression node the grammar makes and its operands
    //! (for tests that look at the trees); null: none.
    typedef void (*ExpWatcher)(DvExp* node, DvExp* const* operands, int nOperands);
    static void setExpWatcher(ExpWatcher watcher) { _expWatcher = watcher; }

private:
    // Driver (Parser.cpp, ParserDriver.cpp, ParserMonitor.cpp).
    void loadConfig(const char* fileName);
    void monitor(const char* fileName, int seconds);
    void unwindBusy();
    GeoRef<CfGeoHierarchy> readData();

    // Checks and reports (ParserChecks.cpp).
    [[noreturn]] void error(const char* message);
    [[noreturn]] void errorPrintf(const char* format, const char* text);
    void checkExp(DvExp* exp);
    void checkVar(CfVar* var);
    void checkDate(const char* text, const char* format);
    void checkDateQuantity(const char* fromText, const char* quantity, const char* format);
    //! The next token for the grammar, whose stack holds depth entries.
    int nextToken(ParserValue& value, size_t depth);
    //! Adds a run of comma-separated integers of a braced key, starting
    //! with value, as the grammar's actions would; keeps the tokens read
    //! past the run for the grammar.
    void addKeyIntRun(int value);
    //! Forgets the tokens kept for the grammar (a parse that ends early).
    void dropPendingTokens();
    void progressing();

    // Sections, names, types and variables (ParserNames.cpp).
    void beginInputSection();
    void pushOptionKeywords();
    void popOptionKeywords();
    void fileStatement(const char* name);
    GeoRef<CfKeyVar> findKey(const char* name);
    void checkNewName(const char* name);
    GeoRef<CfVar> findVar(const char* name);
    GeoRef<DvDataType> makeKeyIndexType(CfKeyVar* key);
    GeoRef<CfArrayDimension> makeNullDimension(CfKeyVar* key);
    GeoRef<DvFixedVectorType> makeArrayType(DvDataType* type, CfArrayDimension* dim1,
                                            CfArrayDimension* dim2, char separator);
    GeoRef<CfVar> declareVar(DvDataType* type, const char* name, CfArrayDimension* dim1,
                             CfArrayDimension* dim2, char separator);
    void addDeclaredVar(CfVar* var);
    GeoRef<CfVar> defineExpVar(DvDataType* type, const char* name, CfArrayDimension* dim1,
                               CfArrayDimension* dim2, DvExp* exp);
    void finishExpressions(CfVarList* list);

    // Key definitions (ParserKeys.cpp).
    void setActiveEnumType(DvDataType* type);
    void setActiveDateType(const char* format);
    void beginEnumKey(const char* name);
    void endEnumKey(const char* name);
    void beginRangeKey();
    void endRangeKey(const char* name);
    void clearActiveKey();
    void addKeyInt(int value);
    void addKeyDouble(double value);
    void addKeyText(const char* text);
    void setBoundInt(int value);
    void setBoundDouble(double value);
    void setBoundText(const char* text);
    void setAcross(int count);
    void setStepInt(int value);
    void setStepDouble(double value);
    void setStepText(const char* text);

    // Key tables of ranges (ParserKeyTables.cpp).
    GeoRef<DvTable> createFromToKeyTable(DvName name);
    GeoRef<DvTable> createIntAcrossKeyTable(DvName name, DvDataType* type, int from, int to,
                                            int across);
    GeoRef<DvTable> createDoubleAcrossKeyTable(DvName name, DvDataType* type, double from,
                                               double to, int across);
    GeoRef<DvTable> createDateAcrossKeyTable(DvName name, DvDateTimeType* type,
                                             const char* format, const char* from,
                                             const char* to, int across);
    GeoRef<DvTable> createDateIntAcrossKeyTable(DvName name, DvDateTimeType* type,
                                                long long from, long long to, int across);
    GeoRef<DvTable> createIntByKeyTable(DvName name, DvDataType* type, int from, int to,
                                        int by);
    GeoRef<DvTable> createDoubleByKeyTable(DvName name, DvDataType* type, double from,
                                           double to, double by);
    GeoRef<DvTable> createDateByKeyTable(DvName name, DvDateTimeType* type,
                                         const char* format, const char* from, const char* to,
                                         const char* by);
    void checkKeyCount(double count);

    // Expressions (ParserExps.cpp).
    unsigned depthOver(std::initializer_list<ParserExp*> operands);
    ParserExp holdNode(DvExp* node, unsigned depth, std::initializer_list<ParserExp*> operands);
    ParserExp makeConstant(int value);
    ParserExp makeConstant(double value);
    ParserExp makeConstant(const char* text);
    ParserExp makeNull();
    ParserExp makeColumnRef(CfVar* var);
    ParserExp makeBinary(ParserOp op, ParserExp& left, ParserExp& right);
    ParserExp makeUnary(ParserOp op, ParserExp& operand);
    ParserExp makeDivide(ParserOp op, ParserExp& left, ParserExp& right, ParserExp& zero);
    ParserExp makeQuestion(ParserExp& condition, ParserExp& whenTrue, ParserExp& whenFalse);
    ParserExp makeIndex(ParserExp& vector, int index);
    ParserExp makeCast(DvDataType* type, ParserExp& operand);
    ParserExp parenthesised(ParserExp& inner);
    DvExpList* startExpList(ParserExp& first);
    void appendExp(DvExpList* list, ParserExp& exp);

    // View map section (ParserViewMap.cpp).
    TerrovViewerSettings& settings();
    void beginViewMap();
    void endViewMap();
    void mapObjects(const char* fileName);
    void mapOutlines(const char* fileName);
    void mapLevel(const char* name);
    void checkDataVar(CfVar* var);
    ParserColor colorName(const char* name);
    void appendColorValue(CfColorValueList* list, double value, const char* message);
    void beginSlider();
    void endSlider(CfArrayDimension* dim);
    void buildSliderVars(CfVarList* sliderKeys, CfVarList* candidateVars, CfVarList* sliderVars);

    std::unique_ptr<VkCallbackObject> _monitor;  //!< the data file's watcher, or null
    int _monitorSeconds;                   //!< quiet period; 0 re-reads at once
    unsigned long _monitorTimeOut;         //!< pending time-out, or 0
    ParserHolder* _holder;                 //!< the window served
    std::vector<std::string> _configPath;  //!< option file directories, each ending in '/'
    std::vector<std::string> _gfxPath;     //!< hierarchy directories, each ending in '/'
    std::unique_ptr<CfLex> _theLexer;      //!< the lexer
    std::optional<std::string> _dataFile;  //!< the caller's data file
    std::unique_ptr<CfInputSpec> _theInputSpec;  //!< the input section, or null
    GeoRef<DvExpOp> _expOp;                //!< the computed columns, or null
    GeoRef<CfVarList> _declaredVars;       //!< declared, then computed variables
    GeoRef<CfVarList> _expVars;            //!< computed variables while their section is read
    GeoRef<CfVarList> _keyVars;            //!< every key, null-extended ones too
    GeoRef<DvTable> _theActiveEnumTable;   //!< the table a braced key fills
    DvColumn* _theActiveEnumColumn;        //!< its column
    ParserViewer* _theViewer;              //!< made by the view map section (the holder's)
    GeoRef<CfVar> _geoLevelVar;            //!< names the level to start at
    GeoRef<CfGeoHierarchy> _theGeoHierarchy;       //!< the objects hierarchy
    GeoRef<CfGeoHierarchy> _geoOutlinesHierarchy;  //!< "map outlines", or null
    GeoRef<CfKeyVar> _sliderAEnumVar;      //!< first slider's key
    GeoRef<CfKeyVar> _sliderBEnumVar;      //!< second slider's key
    GeoRef<CfVarList> _sliderAVars;        //!< indexed by A alone
    GeoRef<CfVarList> _sliderBVars;        //!< indexed by B alone
    GeoRef<CfVarList> _sliderABVars;       //!< indexed by A and B
    bool _snapshotExps = false;            //!< in a message or command (read at the slider position)
    int _intFromTo[2];                     //!< integer range bounds
    double _doubleFromTo[2];               //!< floating range bounds
    std::string _theActiveStringFromToEnums[2];  //!< date range bounds
    int _nActiveFromToEnums;               //!< bounds read (0 to 2)
    bool _across;                          //!< divided across a count (else by a step)
    int _acrossCount;                      //!< the count of "across"
    int _intBy;                            //!< integer step
    double _doubleBy;                      //!< floating step
    std::string _theActiveStringByValue;   //!< date step
    std::optional<std::string> _theActiveEnumFormat;  //!< date format of the key defined
    GeoRef<DvDataType> _theActiveEnumType;  //!< type of the key defined
    TerrovViewerSettings::heightInfoStruct* _activeHeightInfo;  //!< of the height statement
    TerrovViewerSettings::colorInfoStruct* _activeColorInfo;    //!< of the color statement
    ParserValue _lexValue;                 //!< the lexer's value cell
    //! A token read but not yet given to the grammar.
    struct PendingToken {
        int token;
        ParserValue value;
    };
    PendingToken _pending[2];              //!< read past a run of key integers
    unsigned _nPending = 0;                //!< how many, the first first
    int _lastToken = 0;                    //!< the last token the grammar got
    bool _inKeyValues = false;             //!< between a braced key's braces

    static CfLex* _activeLexer;            //!< the lexer of the parse in progress
    static ParserHolder* _curHolder;       //!< the window of the parse or build in progress
    static std::optional<std::string> _parserErrorFile;  //!< where error texts go, or none
    static ExpWatcher _expWatcher;         //!< sees every node made, or null
};

#endif
